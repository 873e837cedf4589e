/*
 * Feeds string-valued particle descriptions to ParticleSystemQuad, steps it at a fixed frame time
 * and inspects the particle count and the quads it draws. Most tests start from one plain stream
 * without variance, so positions and colours can be worked out by hand, and change only the keys
 * they are about. Systems are stepped directly through run(), except where removal from a parent
 * is tested: there the Director ticks a real scene. The Director is a shared singleton, so the
 * fixture resets it before and after each test.
 */
#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 4 x 4 image at four bytes per pixel needs 64 bytes; all 255 makes it opaque white.
std::shared_ptr<Texture> dot() {
    Image image;
    image.width = image.height = 4;
    image.rgba.assign(64, 255);
    return std::make_shared<Texture>(std::move(image), "dot");
}

// Ten particles living one second each, shot straight right at 100 units/s, red, 20 units.
ValueMap steadyStream() {
    return {
        {"maxParticles", "10"},
        {"duration", "-1"},
        {"angle", "0"},
        {"speed", "100"},
        {"particleLifespan", "1"},
        {"startParticleSize", "20"},
        {"finishParticleSize", "-1"},
        {"startColorRed", "1"},
        {"startColorGreen", "0"},
        {"startColorBlue", "0"},
        {"startColorAlpha", "1"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "0"},
        {"finishColorBlue", "0"},
        {"finishColorAlpha", "1"},
    };
}

// Rounds to the nearest whole number of frames. Without the added 0.5, a quotient just under 30
// would be cut to 29 updates for half a second.
void run(ParticleSystemQuad& system, float seconds) {
    for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) system.update(kFrame);
}

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().reset();
        // A fixed launch seed, set once the Director has been reset, so the tests start from the
        // same state on each run.
        Director::getInstance().setLaunchSeed(7u);
    }
    void TearDown() override { Director::getInstance().reset(); }
};

}  // namespace

TEST_F(Particles, EmptyDescriptionGivesAnInactiveSystemThatNeverEmits) {
    auto system = ParticleSystemQuad::create(ValueMap{});
    ASSERT_NE(system, nullptr);
    // A texture is set so that its absence cannot be the reason for the system staying idle.
    system->setTexture(dot());
    EXPECT_FALSE(system->isActive());
    run(*system, 2);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(Particles, EmitsMaxParticlesPerLifespanAndNeverMore) {
    auto system = ParticleSystemQuad::create(steadyStream());
    run(*system, 0.5f);
    EXPECT_NEAR(double(system->getParticleCount()), 5.0, 1.0);  // 10 per second
    run(*system, 3);
    // Ten births a second balance ten deaths a second once the first particles are a second old.
    // The count may dip to nine between a death and the next birth.
    EXPECT_LE(system->getParticleCount(), 10u);
    EXPECT_GE(system->getParticleCount(), 9u);
    EXPECT_TRUE(system->isActive());  // duration -1: for ever
}

TEST_F(Particles, AbsurdParticleCountsAreCapped) {
    ValueMap huge = steadyStream();
    // Far beyond what a 32-bit integer holds, so the number has to be limited before it is used as
    // a count.
    huge["maxParticles"] = "1e12";
    auto system = ParticleSystemQuad::create(huge);
    run(*system, 0.1f);
    EXPECT_LE(system->getParticleCount(), 10000u);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(Particles, DrawsOneQuadPerParticleWithItsSizeColourAndTheNodesTint) {
    auto system = ParticleSystemQuad::create(steadyStream());
    DrawList list;
    run(*system, 0.5f);
    system->draw(list, AffineTransform::identity(), Color4B{255, 255, 255, 255});
    EXPECT_EQ(list.size(), 0u) << "no texture, nothing to show";

    system->setTexture(dot());
    system->draw(list, AffineTransform::identity(), Color4B{255, 255, 255, 128});
    // The draw without a texture added nothing to the list, so it can be reused and its size
    // compared directly.
    ASSERT_EQ(list.size(), system->getParticleCount());
    for (const DrawQuad& q : list.quads()) {
        // Corners 0-1 and 1-2 are neighbouring edges, both 20 long; corners 0 and 2 lie opposite,
        // so their midpoint is the centre.
        EXPECT_NEAR(q.corners[0].distance(q.corners[1]), 20.0f, 1e-3f);  // finish -1: same size
        EXPECT_NEAR(q.corners[1].distance(q.corners[2]), 20.0f, 1e-3f);
        // The particle's opaque red is multiplied by the tint: alpha 1 * 128 stays 128.
        EXPECT_EQ(q.color, (Color4B{255, 0, 0, 128}));
        // Flying right along the x axis from the emitter.
        const float cy = (q.corners[0].y + q.corners[2].y) * 0.5f;
        const float cx = (q.corners[0].x + q.corners[2].x) * 0.5f;
        EXPECT_NEAR(cy, 0.0f, 1e-3f);
        EXPECT_GT(cx, 0.0f);
        // The oldest particle has flown for at most 0.5 s at 100 units/s, so 50 units, plus one
        // for rounding.
        EXPECT_LT(cx, 51.0f);
    }
}

TEST_F(Particles, FinishedSystemRemovesItselfFromItsParent) {
    ValueMap burst = steadyStream();
    // Emission ends at 0.3 s and a particle lives 0.5 s, so the last ones die at about 0.8 s. The
    // check at 0.5 s falls between the two, the one at 1.5 s after both.
    burst["duration"] = "0.3";
    burst["maxParticles"] = "40";
    burst["particleLifespan"] = "0.5";
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    // Taken before the scene is moved into the Director, which owns it from then on.
    Scene* sceneView = scene.get();
    d.runWithScene(std::move(scene));
    auto system = ParticleSystemQuad::create(burst);
    system->setTexture(dot());
    system->setAutoRemoveOnFinish(true);
    ParticleSystemQuad* view = sceneView->addChild(std::move(system));

    for (int i = 0; i < 30; ++i) d.tick(kFrame);  // 0.5 s: emission over, particles live
    EXPECT_FALSE(view->isActive());
    EXPECT_GT(view->getParticleCount(), 0u);
    EXPECT_EQ(sceneView->getChildrenCount(), 1u);
    for (int i = 0; i < 60; ++i) d.tick(kFrame);
    // Only the scene is asked here: view may point to a system that has already been destroyed.
    EXPECT_EQ(sceneView->getChildrenCount(), 0u);
}

TEST_F(Particles, GravityBendsThePathAndMissingKeysTakeDefaults) {
    ValueMap falling = steadyStream();
    falling["gravityy"] = "-200";
    falling["speed"] = "not a number";  // unreadable: default 0
    auto system = ParticleSystemQuad::create(falling);
    system->setTexture(dot());
    run(*system, 0.5f);
    DrawList list;
    // The tint is irrelevant, as only positions are read.
    system->draw(list, AffineTransform::identity(), Color4B{});
    ASSERT_FALSE(list.quads().empty());
    for (const DrawQuad& q : list.quads()) {
        const float cx = (q.corners[0].x + q.corners[2].x) * 0.5f;
        const float cy = (q.corners[0].y + q.corners[2].y) * 0.5f;
        // With no speed nothing moves sideways. Gravity alone gives y = -100 * t * t, so -25 after
        // half a second; a particle just born may still be at 0.
        EXPECT_NEAR(cx, 0.0f, 1e-3f);
        EXPECT_LE(cy, 0.0f);
    }
}

TEST_F(Particles, NeverDrawsFromTheGamesRandomSequence) {
    ValueMap varied = steadyStream();
    // The variances make the system need random numbers; without them the test would prove
    // nothing.
    varied["angleVariance"] = "180";
    varied["speedVariance"] = "50";
    varied["sourcePositionVariancex"] = "30";
    std::srand(1234);
    const int expected = std::rand();
    std::srand(1234);
    auto system = ParticleSystemQuad::create(varied);
    run(*system, 1);
    ASSERT_GT(system->getParticleCount(), 0u);
    // The first number after reseeding must still be the next one. A single std::rand() call by
    // the particles would have used it up.
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(Particles, ColourVarianceIsReadInEitherSpelling) {
    for (const char* key : {"startColorVarianceGreen", "startColorGreenVariance", ""}) {
        ValueMap d = steadyStream();
        d["startColorGreen"] = "0.5";
        // Start and finish are equal, so a particle's age alone cannot change its green and the
        // case without a variance key stays uniform.
        d["finishColorGreen"] = "0.5";
        if (*key) d[key] = "0.5";
        auto system = ParticleSystemQuad::create(d);
        system->setTexture(dot());
        run(*system, 1);
        DrawList list;
        system->draw(list, AffineTransform::identity(), Color4B{});
        ASSERT_GT(list.size(), 5u);
        std::set<int> greens;
        for (const DrawQuad& q : list.quads()) greens.insert(q.color.g);
        // Different greens must appear exactly when a variance key was set.
        EXPECT_EQ(greens.size() > 1, *key != 0) << key;
    }
}

TEST_F(Particles, ConsecutiveBurstsDoNotLookAlike) {
    ValueMap varied = steadyStream();
    varied["angleVariance"] = "180";
    varied["speedVariance"] = "50";
    // Each call builds a new system from the same description under the same launch seed, so any
    // difference must come from the systems' own random streams.
    auto positions = [&] {
        auto system = ParticleSystemQuad::create(varied);
        system->setTexture(dot());
        run(*system, 0.5f);
        DrawList list;
        system->draw(list, AffineTransform::identity(), Color4B{});
        std::vector<float> xs;
        for (const DrawQuad& q : list.quads()) xs.push_back(q.corners[0].x);
        return xs;
    };
    const auto first = positions();
    const auto second = positions();
    // Emission timing has no variance here, so the counts agree even though the positions differ.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}
