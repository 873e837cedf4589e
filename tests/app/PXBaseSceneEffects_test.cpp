/*
 * Checks the scene's decorative effects (fireworks, stars and suit bursts) against the random
 * draws that time and place them. A test seeds the shared game sequence, notes the coming draws,
 * rewinds, and starts the effect, which then consumes the same numbers. From those draws it works
 * out the period and positions, and advances the headless clock to just before and just after each
 * moment. Other tests cover input that must add no node.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/PXBaseScene.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

using engine::Vec2;

// The values game sequence will give after seedRandom(seed), as the effects turn them into r.
std::vector<float> drawsAfterSeed(unsigned seed, int count) {
    Common::seedRandom(seed);
    std::vector<float> r;
    // Multiplying by 2^-31 maps a draw onto the range 0 to 1; a draw of 2^30 becomes 0.5.
    for (int i = 0; i < count; ++i)
        r.push_back(static_cast<float>(Common::randomValue()) * 0x1p-31f);
    // Rewinds the sequence so that the effect started next gets the values just recorded. A draw
    // made in between would shift them.
    Common::seedRandom(seed);
    return r;
}

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(HeadlessHost::Options options) {
        // Destroys the old host before the new one is built; assignment alone would have both
        // alive for a moment. Nodes taken from the earlier scene must not be used after this.
        host.reset();
        host = std::make_unique<HeadlessHost>(options);
        auto scene = std::make_unique<PXBaseScene>();
        scene->init();
        mScene = scene.get();
        host->runScene(std::move(scene));
    }
    engine::Node* lastChild(engine::Node* parent) const {
        return parent->getChildren().empty() ? nullptr : parent->getChildren().back();
    }
    static std::vector<engine::ParticleSystemQuad*> bursts(engine::Node* parent) {
        std::vector<engine::ParticleSystemQuad*> found;
        for (engine::Node* child : parent->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystemQuad*>(child)) found.push_back(p);
        return found;
    }

    std::unique_ptr<HeadlessHost> host;
    PXBaseScene* mScene = nullptr;
};

TEST_F(EffectsTest, FireworkFlashesAfterItsPeriodAtTheSecondAndThirdDraw) {
    const std::vector<float> r = drawsAfterSeed(11, 3);
    mScene->addEffectPhaohoa(mScene, Vec2(300, 500), false);
    engine::Node* container = lastChild(mScene);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getPosition(), Vec2(300, 500));
    ASSERT_EQ(container->getChildrenCount(), 1u);
    engine::Node* flash = container->getChildren().front();
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FLOAT_EQ(flash->getScale(), 0.0f);

    // The first draw sets a period between 2 and 6 seconds; a draw of 0.5 gives 4.
    const double period = 2.0f + 4.0f * r[0];
    host->advance(period - 0.05);
    EXPECT_EQ(flash->getPosition(), Vec2(0, 0));
    host->advance(0.05 + 1.0 / 60);
    // Draws two and three move the flash by -100 to -50 on each axis; a draw of 0.5 gives -75. The
    // extra frame advanced above lets the move happen before it is read.
    EXPECT_EQ(flash->getPosition(), Vec2(50.0f * r[1] - 100.0f, 50.0f * r[2] - 100.0f));
    // The flash brightens for 0.375 s and fades for another 0.375 s. One frame of the first half
    // has already been spent.
    host->advance(0.375 - 1.0 / 60);
    EXPECT_GE(flash->getOpacity(), 240);
    host->advance(0.375);
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FLOAT_EQ(flash->getScale(), 1.0f);
}

TEST_F(EffectsTest, FireworkContainerIsCorrectedOnlyWhenAsked) {
    HeadlessHost::Options options;
    // This frame is 2 high for 1 wide, against 16/9 for the 720x1280 layout, so the vertical
    // correction is (16/9) / 2 = 8/9.
    options.frameSize = {1080, 2160};
    start(options);
    mScene->addEffectPhaohoa(mScene, Vec2(120, 940), true);
    EXPECT_FLOAT_EQ(lastChild(mScene)->getScaleY(), 8.0f / 9.0f);
    mScene->addEffectPhaohoa(mScene, Vec2(120, 940), false);
    EXPECT_FLOAT_EQ(lastChild(mScene)->getScaleY(), 1.0f);
}

TEST_F(EffectsTest, StarTwinklesAtItsPoint) {
    const std::vector<float> r = drawsAfterSeed(21, 1);
    mScene->addEffectLight(mScene, Vec2(150, 200));
    engine::Node* star = lastChild(mScene);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), Vec2(150, 200));
    EXPECT_EQ(star->getLocalZOrder(), 0);
    const double period = 2.0f + 3.0f * r[0];
    host->advance(period - 0.05);
    EXPECT_FLOAT_EQ(star->getScale(), 0.0f);
    // Lands 1 s into a 2 s twinkle, at full size and a quarter turn. The tolerances absorb the
    // frame on which it began.
    host->advance(1.05);
    EXPECT_NEAR(star->getScale(), 1.0f, 0.02f);
    EXPECT_NEAR(star->getRotation(), 90.0f, 2.0f);
    host->advance(1.0);
    EXPECT_NEAR(star->getScale(), 0.0f, 0.02f);
    EXPECT_NEAR(star->getRotation(), 180.0f, 2.0f);
}

TEST_F(EffectsTest, StarFliesAlongThreeJitteredPoints) {
    // Seven draws are two for each of the first three points, x before y, and then one for the
    // period. The fourth point takes no part, so the flight ends near the third.
    const std::vector<float> r = drawsAfterSeed(31, 7);
    const std::vector<Vec2> points{{100, 300}, {400, 600}, {650, 350}, {0, 0}};
    mScene->addEffectLight(mScene, points);
    engine::Node* star = lastChild(mScene);
    ASSERT_NE(star, nullptr);
    // The jitter moves x by -60 to -30 and y by -80 to -40; draws of 0.5 give -45 and -60.
    const Vec2 start(100 + 30.0f * r[0] - 60.0f, 300 + 40.0f * r[1] - 80.0f);
    const Vec2 end(650 + 30.0f * r[4] - 60.0f, 350 + 40.0f * r[5] - 80.0f);
    const double period = 3.0f + 4.0f * r[6];

    host->advance(period - 0.05);
    EXPECT_FLOAT_EQ(star->getScale(), 0.0f);
    host->advance(0.05 + 1.0 / 60);
    EXPECT_NEAR(star->getPosition().x, start.x, 0.1f);
    EXPECT_NEAR(star->getPosition().y, start.y, 0.1f);
    host->advance(4.0 - 1.0 / 60);
    EXPECT_NEAR(star->getPosition().x, end.x, 1e-3f);
    EXPECT_NEAR(star->getPosition().y, end.y, 1e-3f);
    EXPECT_NEAR(star->getRotation(), 180.0f, 1e-3f);
}

TEST_F(EffectsTest, StarNeedsAParentAndThreePoints) {
    const size_t before = mScene->getChildrenCount();
    Common::seedRandom(5);
    // Remembers the first value after seed 5 and then rewinds. If one of the calls below drew a
    // number, the final check would see a later value.
    const int next = Common::randomValue();
    Common::seedRandom(5);
    mScene->addEffectLight(mScene, std::vector<Vec2>{{1, 1}, {2, 2}});
    mScene->addEffectLight(nullptr, std::vector<Vec2>{{1, 1}, {2, 2}, {3, 3}});
    mScene->addEffectLight(nullptr, Vec2(1, 1));
    EXPECT_EQ(mScene->getChildrenCount(), before);
    EXPECT_EQ(Common::randomValue(), next) << "an effect that does nothing must not draw";
}

TEST_F(EffectsTest, BurstUsesTheSuitPicture) {
    const char* pictures[] = {"iconBich.png", "iconTep.png", "iconRo.png", "iconCo.png"};
    for (int type = 1; type <= 4; ++type) {
        // A fresh parent for each suit keeps earlier bursts out of the count.
        auto parent = mScene->addChild(engine::Node::create());
        mScene->runEffectGoals5(parent, Vec2(40, 60), type, 888);
        const auto found = bursts(parent);
        ASSERT_EQ(found.size(), 1u) << "type " << type;
        EXPECT_EQ(found[0]->getPosition(), Vec2(40, 60));
        EXPECT_EQ(found[0]->getLocalZOrder(), 888);
        ASSERT_TRUE(found[0]->getTexture());
        EXPECT_NE(found[0]->getTexture()->getSource().find(pictures[type - 1]), std::string::npos);
    }
}

TEST_F(EffectsTest, BurstOfAnUnknownSuitAddsNothing) {
    for (int type : {0, 5, -1}) {
        mScene->runEffectGoals5(mScene, Vec2(40, 60), type, 888);
        EXPECT_TRUE(bursts(mScene).empty()) << "type " << type;
    }
    // Has no expectation of its own: the call just has to return when given a null parent.
    mScene->runEffectGoals5(nullptr, Vec2(40, 60), 1, 888);
}

TEST_F(EffectsTest, BurstWithoutItsDescriptionAddsNothing) {
    HeadlessHost::Options options;
    options.assetRoot = ::testing::TempDir();
    start(options);
    mScene->runEffectGoals5(mScene, Vec2(40, 60), 1, 888);
    EXPECT_TRUE(bursts(mScene).empty());
}

TEST_F(EffectsTest, RepeatedBurstShowsAtTwiceTheOffset) {
    const std::vector<float> r = drawsAfterSeed(41, 1);
    engine::Node* holder = mScene->addChild(engine::Node::create());
    mScene->runEffectGoals9WithDelay(holder, Vec2(50, 30), 2, 99, 1.5f);
    engine::Node* container = lastChild(holder);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getLocalZOrder(), 99);
    const double period = 1.5f + 4.0f * r[0];
    host->advance(period - 0.05);
    EXPECT_TRUE(bursts(container).empty());
    host->advance(0.1);
    const auto found = bursts(container);
    ASSERT_EQ(found.size(), 1u);
    // The offset counts twice, once for the container and once for the burst inside it: (50, 30)
    // becomes (100, 60).
    const Vec2 world = container->convertToWorldSpace(found[0]->getPosition());
    EXPECT_NEAR(world.x, 100.0f, 1e-3f);
    EXPECT_NEAR(world.y, 60.0f, 1e-3f);
}

TEST_F(EffectsTest, RepeatedBurstOfAnUnknownSuitStaysEmpty) {
    mScene->runEffectGoals9WithDelay(mScene, Vec2(50, 30), 0, 99, 1.0f);
    engine::Node* container = lastChild(mScene);
    // With a base of 1 s the period is at most 1 + 4 = 5 s, so 12 s covers at least two firings.
    host->advance(12);
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

}  // namespace
