/*
 * Drives timers and per-frame updates through the Director's frame loop and counts the callbacks.
 * Timers are keyed by a string on a node, and time advances by 1/60 s per frame, so a one-second
 * timer is expected on the sixtieth frame. The callbacks capture test locals by reference, so
 * those locals must outlive the ticks that can fire them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
class SchedulerTest : public EngineFixture {};
}  // namespace

TEST_F(SchedulerTest, OneSecondTimerFiresEverySecondUntilUnscheduled) {
    std::vector<int> fired;
    int frame = 0;
    mScene->schedule(
        [&](float dt) {
            EXPECT_FLOAT_EQ(dt, 1.0f);
            fired.push_back(frame);
        },
        1.0f, "clock");
    for (; frame < 180;) {
        // Counted before the tick, so a callback records the number of the frame it runs in,
        // starting at 1.
        ++frame;
        director().tick(kFrame);
    }
    // Sums of 1/60 are inexact in floating point; that error must not push a firing to frame 61.
    EXPECT_EQ(fired, (std::vector<int>{60, 120, 180}));
    mScene->unschedule("clock");
    EXPECT_FALSE(mScene->isScheduled("clock"));
    frames(120);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SchedulerTest, TimerMayUnscheduleAndRescheduleItselfFromItsCallback) {
    int first = 0, second = 0;
    mScene->schedule(
        [&](float) {
            ++first;
            // This removes the timer whose callback is running, so the callback has to survive
            // until it returns.
            mScene->unschedule("a");
            mScene->schedule([&](float) { ++second; }, 0.5f, "a");
        },
        1.0f, "a");
    frames(60);
    EXPECT_EQ(first, 1);
    // The replacement starts from zero and does not fire in the tick that created it.
    EXPECT_EQ(second, 0);
    frames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainReplacesTheTimer) {
    int a = 0, b = 0;
    mScene->schedule([&](float) { ++a; }, 1.0f, "k");
    frames(30);
    mScene->schedule([&](float) { ++b; }, 1.0f, "k");
    // The old timer would have fired halfway through these frames; the new one needs all 60.
    frames(60);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, TimersPauseWhileTheFrameLoopIsStopped) {
    int calls = 0;
    mScene->schedule([&](float) { ++calls; }, 1.0f, "clock");
    frames(30);
    director().stopAnimation();
    frames(600);
    EXPECT_EQ(calls, 0);
    director().startAnimation();
    // 30 frames before the stop and 30 after make one second. The 600 in between neither count nor
    // get caught up later.
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ScheduledUpdateRunsEveryFrameUntilUnscheduled) {
    struct Ticking : Node {
        int updates = 0;
        void update(float dt) override {
            ++updates;
            EXPECT_NEAR(dt, 1.0 / 60, 1e-6);
        }
    };
    auto* t = mScene->addChild(std::make_unique<Ticking>());
    t->scheduleUpdate();
    frames(10);
    t->unscheduleUpdate();
    frames(10);
    EXPECT_EQ(t->updates, 10);
}
