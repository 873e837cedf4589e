#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

// A small skeletal-animation player: skeleton JSON (bones with rotate, translate and scale
// key frames, slots with region attachments, skins) and a text atlas with its picture.
class SkeletonAnimation : public Node {
public:
    SkeletonAnimation();
    // Missing or malformed files give an empty node and one log line.
    static std::unique_ptr<SkeletonAnimation> createWithJsonFile(const std::string& jsonFile,
                                                                 const std::string& atlasFile,
                                                                 float scale = 1.0f);
    bool setSkin(const std::string& skinName);
    bool setAnimation(int track, const std::string& name, bool loop);
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world, Color4B tint) const override;
    bool animatesByItself() const override { return true; }

private:
    struct Impl;
    std::shared_ptr<Impl> mImpl;
    float mTimeScale = 1.0f;
};

}  // namespace engine
