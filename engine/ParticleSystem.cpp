/*
 * Simulates many small textured squares and hands them over as quads. create() has read() fill in
 * the description and derive the emission rate. From then on update() drives step(), which has
 * emit() roll new particles and then ages and moves the living ones, and draw() turns the same
 * list into quads without changing it. Particle positions are relative to the node, so moving the
 * node carries living particles along. A system that was never given a description emits nothing,
 * because a fresh Impl is inactive and has room for no particles.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Size value meaning "finish at the start size".
constexpr float kSameAsStart = -1.0f;
constexpr int kGlOne = 1;
// A description asking for more is damaged or a typo; the burst is capped rather than
// exhausting memory.
constexpr float kMaxParticles = 10000;

// Starts as opaque white even where it holds variances or deltas, so those must be filled in
// before use, as read() and emit() do.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// The delta fields are changes per second. emit() works them out once from the start value, the
// finish value and the lifetime, and step() only adds them up.
struct Particle {
    Vec2 pos;
    Vec2 dir;  // gravity mode: velocity in units per second
    float radialAccel = 0, tangentialAccel = 0;
    // Angle is in radians here, and so is degreesPerSecond: emit() converts both before storing
    // them, so step() can pass the angle straight to cos and sin.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial mode
    Rgba color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

// Falls back on a missing key, empty text, text that does not start with a number, and on infinite
// or NaN results. Trailing text is ignored, so "12px" reads as 12.
float number(const ValueMap& map, const char* key, float fallback) {
    auto found = map.find(key);
    if (found == map.end() || found->second.empty()) return fallback;
    char* end = nullptr;
    float value = std::strtof(found->second.c_str(), &end);
    if (end == found->second.c_str() || !std::isfinite(value)) return fallback;
    return value;
}

std::string text(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

// Bursts must look different from one another yet repeat exactly in a seeded session, and
// must never draw from the game's own random sequence.
unsigned nextSystemSeed() {
    // Each call gets its own counter value, and the first system mixes in 1. With a fixed launch
    // seed the n-th system created therefore has the same seed in each run, so creation order
    // matters for repeating a session.
    static std::atomic<unsigned> counter{0};
    std::seed_seq seq{Director::getInstance().getLaunchSeed(), counter.fetch_add(1) + 1u};
    unsigned seed = 0;
    seq.generate(&seed, &seed + 1);
    return seed;
}

}  // namespace

struct ParticleSystemQuad::Impl {
    // Description.
    int maxParticles = 0;
    // Seconds of emission; a negative value means it never ends by itself.
    float duration = -1;
    int emitterType = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // In radial mode a particle is born at maxRadius and dies at minRadius. Nothing requires max
    // to be the larger one; swapped values make particles move outwards.
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float life = 1, lifeVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = kSameAsStart, endSizeVar = 0;
    Rgba startColor, startColorVar, endColor, endColorVar;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 posVar;
    bool additive = false;

    // State.
    std::vector<Particle> particles;
    // Particles per second.
    float emissionRate = 0;
    // Seconds of emission time not yet turned into particles, carried over between steps.
    float emitCounter = 0;
    float elapsed = 0;
    bool active = false;
    std::mt19937 random;
    std::uniform_real_distribution<float> minusOneToOne{-1.0f, 1.0f};

    // Scales a variance, so a speed of 100 with a variance of 20 gives 80 to 120. Every draw
    // advances the shared generator: adding, dropping or reordering calls changes all later
    // particles of a seeded session.
    float rand11() { return minusOneToOne(random); }
    void read(const ValueMap& map);
    void emit();
    void step(float dt);
};

void ParticleSystemQuad::Impl::read(const ValueMap& map) {
    // Clamped while still a float, since converting a float outside the range of int is undefined.
    maxParticles = int(std::clamp(number(map, "maxParticles", 0), 0.0f, kMaxParticles));
    duration = number(map, "duration", -1);
    emitterType = int(number(map, "emitterType", 0));
    angle = number(map, "angle", 90);
    angleVar = number(map, "angleVariance", 0);
    speed = number(map, "speed", 0);
    speedVar = number(map, "speedVariance", 0);
    gravity = Vec2(number(map, "gravityx", 0), number(map, "gravityy", 0));
    radialAccel = number(map, "radialAcceleration", 0);
    radialAccelVar = number(map, "radialAccelVariance", 0);
    tangentialAccel = number(map, "tangentialAcceleration", 0);
    tangentialAccelVar = number(map, "tangentialAccelVariance", 0);
    maxRadius = number(map, "maxRadius", 0);
    maxRadiusVar = number(map, "maxRadiusVariance", 0);
    minRadius = number(map, "minRadius", 0);
    minRadiusVar = number(map, "minRadiusVariance", 0);
    rotatePerSecond = number(map, "rotatePerSecond", 0);
    rotatePerSecondVar = number(map, "rotatePerSecondVariance", 0);
    life = number(map, "particleLifespan", 1);
    lifeVar = number(map, "particleLifespanVariance", 0);
    startSize = number(map, "startParticleSize", 0);
    startSizeVar = number(map, "startParticleSizeVariance", 0);
    endSize = number(map, "finishParticleSize", kSameAsStart);
    endSizeVar = number(map, "finishParticleSizeVariance", 0);
    // A channel that is not given becomes the fallback, so a description without colours yields
    // opaque white.
    auto color = [&](const std::string& prefix, float fallback) {
        Rgba c;
        c.r = number(map, (prefix + "Red").c_str(), fallback);
        c.g = number(map, (prefix + "Green").c_str(), fallback);
        c.b = number(map, (prefix + "Blue").c_str(), fallback);
        c.a = number(map, (prefix + "Alpha").c_str(), fallback);
        return c;
    };
    // Variances are written "startColorVarianceRed" by most tools, "startColorRedVariance"
    // by some; either is read.
    auto variance = [&](const std::string& prefix) {
        Rgba c;
        const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
        float* out[] = {&c.r, &c.g, &c.b, &c.a};
        for (int i = 0; i < 4; ++i) {
            // The first spelling wins when both are present; the second one serves as its
            // fallback, also when the first holds no readable number.
            const std::string usual = prefix + "Variance" + channels[i];
            const std::string other = prefix + channels[i] + "Variance";
            *out[i] = number(map, usual.c_str(), number(map, other.c_str(), 0));
        }
        return c;
    };
    startColor = color("startColor", 1);
    startColorVar = variance("startColor");
    endColor = color("finishColor", 1);
    endColorVar = variance("finishColor");
    startSpin = number(map, "rotationStart", 0);
    startSpinVar = number(map, "rotationStartVariance", 0);
    endSpin = number(map, "rotationEnd", 0);
    endSpinVar = number(map, "rotationEndVariance", 0);
    posVar =
        Vec2(number(map, "sourcePositionVariancex", 0), number(map, "sourcePositionVariancey", 0));
    // Only a value of exactly 1 turns additive drawing on; a missing key leaves it off.
    additive = int(number(map, "blendFuncDestination", 771)) == kGlOne;

    // Emission spreads the particles evenly over one lifespan.
    emissionRate = life > 0 ? float(maxParticles) / life : float(maxParticles);
    // With room for no particles the system is finished from the start, so with auto-remove on it
    // leaves its parent at its first update.
    active = maxParticles > 0;
    // Larger systems still work, the list just grows on demand.
    particles.reserve(size_t(std::min(maxParticles, 4096)));
}

// Rolls one particle and appends it. The caller checks for room, as there is no limit in here.
void ParticleSystemQuad::Impl::emit() {
    Particle p;
    p.timeToLive = std::max(0.0f, life + lifeVar * rand11());
    p.pos = Vec2(posVar.x * rand11(), posVar.y * rand11());

    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Rgba start{clamp01(startColor.r + startColorVar.r * rand11()),
               clamp01(startColor.g + startColorVar.g * rand11()),
               clamp01(startColor.b + startColorVar.b * rand11()),
               clamp01(startColor.a + startColorVar.a * rand11())};
    Rgba end{clamp01(endColor.r + endColorVar.r * rand11()),
             clamp01(endColor.g + endColorVar.g * rand11()),
             clamp01(endColor.b + endColorVar.b * rand11()),
             clamp01(endColor.a + endColorVar.a * rand11())};
    p.color = start;
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = Rgba{(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                        (end.a - start.a) / ttl};

    // Negative sizes are cut to zero at both ends before the slope is taken. From size 10 to 30
    // over 2 seconds the slope is 10 per second.
    p.size = std::max(0.0f, startSize + startSizeVar * rand11());
    // An exact comparison works because -1 has an exact float form. The finish variance is ignored
    // in this case, and no random number is drawn for it.
    if (endSize == kSameAsStart) {
        p.deltaSize = 0;
    } else {
        const float finish = std::max(0.0f, endSize + endSizeVar * rand11());
        p.deltaSize = (finish - p.size) / ttl;
    }

    p.rotation = startSpin + startSpinVar * rand11();
    const float finishSpin = endSpin + endSpinVar * rand11();
    p.deltaRotation = (finishSpin - p.rotation) / ttl;

    // Both modes use this angle: as the place on the circle in radial mode, as the direction of
    // flight in gravity mode.
    const float a = (angle + angleVar * rand11()) * kDegToRad;
    if (emitterType == 1) {
        p.radius = maxRadius + maxRadiusVar * rand11();
        const float finishRadius = minRadius + minRadiusVar * rand11();
        p.deltaRadius = (finishRadius - p.radius) / ttl;
        p.angle = a;
        p.degreesPerSecond = (rotatePerSecond + rotatePerSecondVar * rand11()) * kDegToRad;
        p.pos = p.pos + Vec2(std::cos(a) * p.radius, std::sin(a) * p.radius);
    } else {
        const float s = speed + speedVar * rand11();
        p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
        p.radialAccel = radialAccel + radialAccelVar * rand11();
        p.tangentialAccel = tangentialAccel + tangentialAccelVar * rand11();
    }
    particles.push_back(p);
}

// Emits first and then ages everything, so new particles already live through this whole step, and
// one whose lifetime is no longer than dt is gone before it is drawn.
void ParticleSystemQuad::Impl::step(float dt) {
    if (active && emissionRate > 0) {
        // For example 100 particles with a life of 2 seconds give 50 per second and an interval of
        // 0.02. A step of 0.05 then emits two and keeps 0.01 for the next step. The limit in the
        // loop also bounds the work after a very long frame.
        const float interval = 1.0f / emissionRate;
        emitCounter += dt;
        while (emitCounter >= interval && int(particles.size()) < maxParticles) {
            emit();
            emitCounter -= interval;
        }
        // A full system does not bank emissions for later.
        if (int(particles.size()) >= maxParticles) emitCounter = std::min(emitCounter, interval);
        elapsed += dt;
        // Checked after emitting, so the step that reaches the end still emits in full, and a
        // duration of 0 gives exactly one emitting step. Particles already alive carry on until
        // they die.
        if (duration >= 0 && elapsed >= duration) active = false;
    }

    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes the
            // drawing order. The index stays put so that the moved particle is also aged in this
            // step, and p must not be used after the pop.
            particles[i] = particles.back();
            particles.pop_back();
            continue;
        }
        if (emitterType == 1) {
            // The position is rebuilt from angle and radius around the node's origin instead of
            // being added up.
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
        } else {
            // Radial acceleration pushes away from the emitter, tangential turns around it.
            Vec2 radial;
            const float len = p.pos.length();
            // Exactly at the emitter there is no outward direction. Radial then stays zero, which
            // avoids a division by zero and leaves only gravity to act.
            if (len > 0) radial = p.pos * (1.0f / len);
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            // Negative values turn the other way.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + gravity;
            // Velocity changes before position, so the new speed already counts in this step.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// make_shared captures how to delete Impl here, where the type is complete, so the header can
// leave it undefined.
ParticleSystemQuad::ParticleSystemQuad() : mImpl(std::make_shared<Impl>()) {
    mImpl->random.seed(nextSystemSeed());
    scheduleUpdate();
}

std::unique_ptr<ParticleSystemQuad> ParticleSystemQuad::create(const ValueMap& description) {
    auto system = std::make_unique<ParticleSystemQuad>();
    if (!system->init()) return nullptr;
    system->mImpl->read(description);
    // The description's emitter position places the system until its owner moves it.
    system->setPosition(number(description, "sourcePositionx", 0),
                        number(description, "sourcePositiony", 0));
    const std::string textureFile = text(description, "textureFileName");
    auto& director = Director::getInstance();
    // A missing picture is no error: the system runs and finishes as usual but draws nothing until
    // setTexture() supplies one.
    if (!textureFile.empty() && director.getFileUtils().isFileExist(textureFile)) {
        system->setTexture(director.getTextureCache().addImage(textureFile));
    }
    return system;
}

bool ParticleSystemQuad::isActive() const { return mImpl->active; }

size_t ParticleSystemQuad::getParticleCount() const { return mImpl->particles.size(); }

void ParticleSystemQuad::update(float dt) {
    mImpl->step(dt);
    // A system without a parent stays as it is and is checked again at the next update. The
    // removal comes last so that no member is touched after the parent lets go of this node.
    if (mAutoRemove && !mImpl->active && mImpl->particles.empty() && getParent()) {
        removeFromParent();
    }
}

void ParticleSystemQuad::draw(DrawList& list, const AffineTransform& world, Color4B tint) const {
    if (!mTexture || mImpl->particles.empty()) return;
    const Size texSize = mTexture->getContentSize();
    // Colours may drift slightly outside 0 to 1 as the deltas add up, so they are clamped before
    // the conversion to a byte. A value of 0.5 with a tint of 200 gives 100.
    auto channel = [](float value, uint8_t tintChannel) {
        const float v = std::clamp(value, 0.0f, 1.0f) * float(tintChannel);
        return uint8_t(std::lround(v));
    };
    for (const Particle& p : mImpl->particles) {
        if (p.size <= 0) continue;
        DrawQuad quad;
        quad.texture = mTexture.get();
        // Texture coordinates are in the units of the content size, not 0 to 1.
        quad.uv = Rect(0, 0, texSize.width, texSize.height);
        quad.color = Color4B{channel(p.color.r, tint.r), channel(p.color.g, tint.g),
                             channel(p.color.b, tint.b), channel(p.color.a, tint.a)};
        if (quad.color.a == 0) continue;
        quad.additive = mImpl->additive;
        // Positive rotation turns clockwise, as for nodes.
        const float half = p.size * 0.5f;
        // Negating the angle makes it clockwise with y up: at 90 degrees c is 0 and s is -1, so
        // the top right corner (half, half) lands at (half, -half), the bottom right.
        const float c = std::cos(-p.rotation * kDegToRad), s = std::sin(-p.rotation * kDegToRad);
        // Counter-clockwise from the bottom left, matching the texture corners from bottom left to
        // top left.
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 o = offsets[i];
            const Vec2 local(p.pos.x + o.x * c - o.y * s, p.pos.y + o.x * s + o.y * c);
            quad.corners[i] = world.apply(local);
        }
        list.add(quad);
    }
}

}  // namespace engine
