#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

// Frames shown one after the other, `delayPerUnit` seconds each; played by Animate.
class Animation {
public:
    static std::shared_ptr<Animation> create();
    void addSpriteFrame(const SpriteFrame& frame) { mFrames.push_back(frame); }
    void addSpriteFrameWithFile(const std::string& file);  // a missing file adds an empty frame
    void setDelayPerUnit(float seconds) { mDelay = seconds; }
    float getDelayPerUnit() const { return mDelay; }
    const std::vector<SpriteFrame>& getFrames() const { return mFrames; }
    double getDuration() const { return mDelay * double(mFrames.size()); }

private:
    std::vector<SpriteFrame> mFrames;
    float mDelay = 0;
};

// Named frames, loaded from sprite sheets or added by hand.
class SpriteFrameCache {
public:
    void addSpriteFrame(const std::string& name, const SpriteFrame& frame);
    // Reads a property-list sprite sheet (frames dictionary of name -> frame rectangle) and
    // its picture. Returns false (and logs) when either is missing.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // An empty frame (and one log line) when the name is unknown.
    SpriteFrame getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeAll() { mFrames.clear(); }

private:
    std::unordered_map<std::string, SpriteFrame> mFrames;
};

}  // namespace engine
