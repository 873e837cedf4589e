/*
 * Runs the shake action on a node in a headless host and compares the node's position with where
 * it started. The node must stay within the given strength while shaking and be put back when the
 * action ends or is stopped, without losing a move made by others. Fixed seeds make the jitter
 * repeatable.
 */
#include "table/KVShake.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "app/Common.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

using engine::Vec2;

class KVShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        // Taken before the move below, which leaves the scene's smart pointer empty.
        engine::Scene* raw = scene.get();
        host.runScene(std::move(scene));
        // Awkward coordinates, so that adding and taking back a jitter would not round-trip.
        target = raw->addChild(engine::Node::create());
        target->setPosition(kStart);
    }
    static constexpr Vec2 kStart{100.3f, 217.7f};
    HeadlessHost host;
    engine::Node* target = nullptr;
};

TEST_F(KVShakeTest, JittersWithinItsStrengthAndEndsExactlyWhereItStarted) {
    Common::seedRandom(8);
    target->runAction(KVShake::create(2.0f, 5.0f, 3.0f));
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
        host.step();
        const Vec2 p = target->getPosition();
        EXPECT_LE(std::fabs(p.x - kStart.x), 5.0f + 1e-3f);
        EXPECT_LE(std::fabs(p.y - kStart.y), 3.0f + 1e-3f);
        // Without this flag, a shake that did nothing would pass both bounds.
        moved = moved || !(p == kStart);
    }
    EXPECT_TRUE(moved);
    host.advance(1.5);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    // Exact equality is intended: adding and subtracting float offsets could leave a rounding
    // error.
    EXPECT_EQ(target->getPosition(), kStart);
}

TEST_F(KVShakeTest, StoppedEarlyPutsTheTargetBack) {
    Common::seedRandom(9);
    target->runAction(KVShake::create(2.0f, 5.0f));
    host.advance(0.5);
    // If the node happened to be at its start here, the check after the stop would prove nothing.
    ASSERT_FALSE(target->getPosition() == kStart);
    target->stopAllActions();
    EXPECT_EQ(target->getPosition(), kStart);
}

TEST_F(KVShakeTest, KeepsAMoveMadeByOthersWhileShaking) {
    Common::seedRandom(10);
    target->runAction(KVShake::create(1.0f, 4.0f));
    host.advance(0.25);
    // The move is added to a position that already holds a jitter, so the shake may take back its
    // own offset and no more: x ends near 100.3 + 50 = 150.3.
    target->setPosition(target->getPosition() + Vec2(50, 0));
    host.advance(1.0);
    EXPECT_NEAR(target->getPosition().x, kStart.x + 50, 1e-3f);
    EXPECT_NEAR(target->getPosition().y, kStart.y, 1e-3f);
}

TEST_F(KVShakeTest, DrawsTheXOffsetBeforeTheY) {
    Common::seedRandom(12);
    // Two statements fix the order of the draws; seeding again below makes the shake draw the same
    // two values. The factor 2^-31 scales them to fractions, so rx = 0.25 would mean an x offset
    // of -5 + 2.5 = -2.5.
    const float rx = static_cast<float>(Common::randomValue()) * 0x1p-31f;
    const float ry = static_cast<float>(Common::randomValue()) * 0x1p-31f;
    Common::seedRandom(12);
    auto shake = KVShake::create(1.0f, 5.0f, 3.0f);
    shake->startWithTarget(target);
    shake->update(0.5f);
    EXPECT_FLOAT_EQ(target->getPositionX(), kStart.x + (-5.0f + rx * 10.0f));
    EXPECT_FLOAT_EQ(target->getPositionY(), kStart.y + (-3.0f + ry * 6.0f));
    shake->stop();
    EXPECT_EQ(target->getPosition(), kStart);
}

TEST_F(KVShakeTest, CopyHasTheSameDurationAndStrength) {
    auto original = KVShake::create(2.0f, 5.0f, 1.0f);
    auto copy = original->clone();
    auto* shake = dynamic_cast<KVShake*>(copy.get());
    ASSERT_NE(shake, nullptr);
    EXPECT_DOUBLE_EQ(shake->getDuration(), 2.0);
    Common::seedRandom(13);
    target->runAction(std::move(copy));
    for (int frame = 0; frame < 30; ++frame) {
        host.step();
        // y is checked because its strength, 1, differs from the 5 of x, so a copy that lost it
        // could show.
        EXPECT_LE(std::fabs(target->getPositionY() - kStart.y), 1.0f + 1e-3f);
    }
}

TEST(KVShakeRangeTest, RangeRandSpansLoToHi) {
    Common::seedRandom(14);
    for (int i = 0; i < 1000; ++i) {
        const float v = KVShake::fgRangeRand(-5.0f, 5.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
    }
}

}  // namespace
