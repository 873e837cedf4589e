#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Node.h"

namespace engine {

class Texture;

// A quad particle system configured from a key-value description in the common
// property-list particle format (maxParticles, duration, angle, speed, particleLifespan,
// startColorRed..., startParticleSize, gravityx, sourcePositionVariancex, ...). Its own
// random source keeps bursts from disturbing the game's random sequence.
class ParticleSystemQuad : public Node {
public:
    ParticleSystemQuad();
    static std::unique_ptr<ParticleSystemQuad> create(const ValueMap& description);

    void setTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }
    const std::shared_ptr<Texture>& getTexture() const { return mTexture; }
    // When on, the system removes itself from its parent once emission ended and every
    // particle died.
    void setAutoRemoveOnFinish(bool on) { mAutoRemove = on; }
    bool isActive() const;
    size_t getParticleCount() const;

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world, Color4B tint) const override;
    bool animatesByItself() const override { return true; }

private:
    struct Impl;
    std::shared_ptr<Impl> mImpl;
    std::shared_ptr<Texture> mTexture;
    bool mAutoRemove = false;
};

}  // namespace engine
