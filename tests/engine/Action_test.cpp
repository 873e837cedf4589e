/*
 * Runs engine actions on nodes of a live scene and checks in which 60 Hz frame their effects show.
 * A test adds a node, hands it an action with runAction(), steps the director and then compares
 * positions, call-back frames or stop counts. Time moves just through ticks, so durations
 * translate directly into frames: 0.25 s is 15 frames. Tests that care about the exact frame step
 * with framesCounted(), which keeps the shared counter frame in line with the ticks; the others
 * use the fixture's frames(), which leaves that counter alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class ActionTest : public EngineFixture {
protected:
    Node* addNode() { return mScene->addChild(Node::create()); }
    int frame = 0;
    // Raises the counter before the tick, so a call-back that reads frame during the tick sees the
    // 1-based number of the frame it runs in. A value of 0 therefore means "not called yet".
    void framesCounted(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            director().tick(kFrame);
        }
    }
};

// Counts stop() calls so tests can see that every action stops exactly once.
class CountingDelay : public ActionInterval {
public:
    CountingDelay(double d, int* stops) : ActionInterval(d), mStops(stops) {}
    void update(float) override {}
    // The base class does its own stopping first; the count then records the call whether the
    // delay ran out or was cut short.
    void stop() override {
        ActionInterval::stop();
        ++*mStops;
    }
    // A clone shares the counter of its original, so stops of both add up in one place.
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<CountingDelay>(mDuration, mStops);
    }

private:
    // Not owned. It points at a local of the test body, which is gone before TearDown() resets the
    // director, so a counting action should be finished by the time the body returns.
    int* mStops;
};

std::unique_ptr<CountingDelay> countingDelay(double d, int* stops) {
    return std::make_unique<CountingDelay>(d, stops);
}

}  // namespace

// 0.25 s at 60 frames per second is 15 frames. After 14 the move stands at 14/15 of its way, x
// about 93.3; frame 15 completes it and must also run the call-back, which takes no time of its
// own.
TEST_F(ActionTest, MoveThenCallBackCallsBackInTheFrameTheMoveEnds) {
    Node* n = addNode();
    int calledInFrame = 0;
    n->runAction(Sequence::create(MoveTo::create(0.25, Vec2(100, 50)),
                                  CallFunc::create([&] { calledInFrame = frame; })));
    framesCounted(14);
    EXPECT_EQ(calledInFrame, 0);
    EXPECT_LT(n->getPositionX(), 100);
    framesCounted(1);
    EXPECT_EQ(calledInFrame, 15);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LeftoverTimeFlowsThroughEveryStepOfASequence) {
    // Steps that do not end on frame boundaries: 0.1 + 0.1 + 0.05 = 0.25 s in total. Without
    // leftover each step would round up to whole frames (7 + 7 + 4 = 18 frames).
    struct Case {
        std::vector<double> steps;
        int expectedFrame;
    };
    // Expected frames are the summed durations times 60: four steps of 1/120 s make 1/30 s, which
    // is 2 frames, although each step ends in the middle or at the end of a frame. The zero-length
    // delays must cost no frame either.
    const Case cases[] = {
        {{0.1, 0.1, 0.05}, 15},
        {{1.0 / 120, 1.0 / 120, 1.0 / 120, 1.0 / 120}, 2},
        {{0.0, 0.25, 0.0}, 15},
        {{0.5, 0.5}, 60},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        // Restarts the numbering for each case, since expectedFrame counts from the moment the
        // sequence is added.
        frame = 0;
        int calledInFrame = 0;
        std::vector<std::unique_ptr<FiniteTimeAction>> steps;
        for (double d : c.steps) steps.push_back(DelayTime::create(d));
        steps.push_back(CallFunc::create([&] { calledInFrame = frame; }));
        n->runAction(Sequence::create(std::move(steps)));
        // Two frames more than needed, so a late call-back is reported with its actual frame
        // instead of a bare 0.
        framesCounted(c.expectedFrame + 2);
        EXPECT_EQ(calledInFrame, c.expectedFrame) << "first step " << c.steps[0];
    }
}

// 30 frames are 0.5 s, half of the move, so the node should be at half of (60, 120). The tolerance
// absorbs float rounding.
TEST_F(ActionTest, MovePassesThroughExactIntermediatePositions) {
    Node* n = addNode();
    n->setPosition(0, 0);
    n->runAction(MoveTo::create(1.0, Vec2(60, 120)));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
}

// The outer call-back runs in frame 1 and adds the inner action while actions are being stepped.
// The inner one has to wait for frame 2; running it at once would let an action that keeps adding
// successors loop within a single frame.
TEST_F(ActionTest, ActionsAddedDuringAFrameStartInTheNextFrame) {
    Node* n = addNode();
    int calledInFrame = 0;
    n->runAction(
        CallFunc::create([&] { n->runAction(CallFunc::create([&] { calledInFrame = frame; })); }));
    framesCounted(1);
    EXPECT_EQ(calledInFrame, 0);
    framesCounted(1);
    EXPECT_EQ(calledInFrame, 2);
}

// After 6 frames (0.1 s) the move is done while the scaling is halfway. The spawn ends at 0.2 s,
// the delay adds 0.05 s, and 0.25 s is frame 15. Stepping on to frame 22 lets a late call-back
// show up.
TEST_F(ActionTest, SpawnEndsWithItsLongestActionAndHandsOnLeftover) {
    Node* n = addNode();
    int calledInFrame = 0;
    n->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.1, Vec2(10, 0)), ScaleTo::create(0.2, 2.0f)),
        DelayTime::create(0.05), CallFunc::create([&] { calledInFrame = frame; })));
    framesCounted(6);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_LT(n->getScale(), 2.0f);
    framesCounted(6);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    framesCounted(10);
    EXPECT_EQ(calledInFrame, 15);
}

// 600 frames are 10 s, room for 100 periods of 6 frames. If the leftover of a cycle were dropped
// at each restart, rounding errors would pile up and push the last call past frame 600.
TEST_F(ActionTest, RepeatForeverKeepsExactPeriodOverManyCycles) {
    Node* n = addNode();
    std::vector<int> calls;
    n->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1), CallFunc::create([&] { calls.push_back(frame); }))));
    framesCounted(600);
    // Fatal on mismatch, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(calls.size(), 100u);
    EXPECT_EQ(calls.front(), 6);
    EXPECT_EQ(calls.back(), 600);  // no drift after 100 cycles
}

// Three delays share one counter. 10 frames are about 0.167 s, enough for the 0.1 s delay but not
// for the two of 0.5 s, which stopAllActions() then stops, giving 3. The 60 further frames outlast
// every original duration, so a surviving call-back or second stop would be noticed.
TEST_F(ActionTest, StopAllActionsCancelsPendingCallBacksAndStopsEachOnce) {
    Node* n = addNode();
    int called = 0, stops = 0;
    n->runAction(Sequence::create(countingDelay(0.5, &stops), CallFunc::create([&] { ++called; })));
    n->runAction(Spawn::create(countingDelay(0.5, &stops), countingDelay(0.1, &stops)));
    framesCounted(10);
    EXPECT_EQ(stops, 1);  // the 0.1 s one completed
    n->stopAllActions();
    EXPECT_EQ(stops, 3);
    framesCounted(60);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CompletedActionStopsOnceAndEarlyStopRunsTheHook) {
    Node* n = addNode();
    int stops = 0, hooks = 0;
    n->runAction(countingDelay(0.1, &stops));
    // The pointer is kept to stop this one action later; it is used while the action is still
    // running, at 0.5 s of 1.0 s, where the fraction 0.5 puts x at 50.
    Action* custom = n->runAction(ActionCustom::create(
        1.0, [](Node* t, float f) { t->setPositionX(f * 100); }, [&](Node*) { ++hooks; }));
    frames(30);
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    n->stopAction(custom);
    EXPECT_EQ(hooks, 1);
    // Runs past the original end of the custom action: an action stopped early must not fire its
    // hook again when its time would have been up.
    frames(60);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(stops, 1);
}

// 0.05 s is 3 frames, so the function sees 1/3, 2/3 and 1. The two extra frames prove that no
// further value arrives after 1.
TEST_F(ActionTest, CustomActionReceivesFractionsUpToOneThenStops) {
    Node* n = addNode();
    std::vector<float> seen;
    int hooks = 0;
    n->runAction(ActionCustom::create(
        0.05, [&](Node*, float t) { seen.push_back(t); }, [&](Node*) { ++hooks; }));
    frames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3, 1e-5);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    EXPECT_EQ(hooks, 1);
}

// Removing the parent has to reach the child's actions too. The stop is expected immediately,
// before any tick, and the final count is taken from the action manager rather than from the
// removed nodes.
TEST_F(ActionTest, RemovedNodeStopsItsAndItsDescendantsActions) {
    Node* parent = addNode();
    Node* child = parent->addChild(Node::create());
    int called = 0, stops = 0;
    child->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++called; })));
    parent->runAction(countingDelay(1.0, &stops));
    parent->removeFromParent();
    EXPECT_EQ(stops, 1);
    frames(30);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallBackMayStopItsOwnSequenceAndStartNewActions) {
    Node* n = addNode();
    int after = 0, restarted = 0, stops = 0;
    // The first step cancels the sequence it is part of while that sequence is being stepped, then
    // starts another on the same node. The remaining steps must not run, yet the new sequence must
    // survive the cancellation, because it was added afterwards.
    n->runAction(Sequence::create(CallFunc::create([&] {
                                      n->stopAllActions();
                                      n->runAction(
                                          Sequence::create(DelayTime::create(0.1),
                                                           CallFunc::create([&] { ++restarted; })));
                                  }),
                                  countingDelay(0.1, &stops), CallFunc::create([&] { ++after; })));
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(stops, 0);  // never started
    EXPECT_EQ(restarted, 1);
}

// The node leaves the scene in the middle of its own sequence, with a move still to come and a
// second action queued that removes the node again.
TEST_F(ActionTest, CallBackMayRemoveItsOwnNode) {
    Node* n = addNode();
    n->runAction(Sequence::create(CallFunc::create([&] { n->removeFromParent(); }),
                                  MoveTo::create(1.0, Vec2(5, 5))));
    n->runAction(RemoveSelf::create());  // a second removal of the same node is harmless
    frames(3);
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, RotateToTurnsTheShortWayAndEndsOnTheAskedAngle) {
    struct Case {
        float from, to, halfway;
    };
    // The turn goes by the smaller angle: 170 to -170 is +20, not -340, so halfway is 180, and the
    // end reads -170 rather than 190. For 0 to 360 the difference is nothing, so the angle rests
    // at 0 and takes the value 360 at the end.
    const Case cases[] = {
        {0, 90, 45}, {170, -170, 180}, {-170, 170, -180}, {0, 360, 0}, {350, 10, 360}};
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1.0, c.to));
        frames(30);
        EXPECT_NEAR(n->getRotation(), c.halfway, 1e-3) << c.from << " -> " << c.to;
        frames(30);
        EXPECT_FLOAT_EQ(n->getRotation(), c.to);
    }
}

// The visible width follows the cosine of the angle: 15 frames into the first half-second turn
// give 45 degrees, the end gives 90 and width 0. The second turn starts at 270, where the cosine
// is 0 as well, so the card does not jump, and opens to full width at 360. The height stays
// untouched.
TEST_F(ActionTest, OrbitCameraTurnsACardEdgeOnAndBack) {
    Node* n = addNode();
    n->runAction(Sequence::create(OrbitCamera::create(0.5, 1, 0, 0, 90, 0, 0),
                                  OrbitCamera::create(0.5, 1, 0, 270, 90, 0, 0)));
    EXPECT_FLOAT_EQ(n->getOrbitScale().x, 1.0f);
    frames(15);
    EXPECT_NEAR(n->getOrbitScale().x, std::cos(45 * M_PI / 180), 1e-4);
    frames(15);
    EXPECT_NEAR(n->getOrbitScale().x, 0, 1e-4);
    frames(30);
    EXPECT_NEAR(n->getOrbitScale().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(n->getOrbitScale().y, 1.0f);
}

TEST_F(ActionTest, FadeTintBezierAndVisibilityReachTheirEnds) {
    Node* n = addNode();
    n->setOpacity(0);
    n->runAction(Sequence::create(
        Hide::create(),
        Spawn::create(FadeIn::create(0.2), TintTo::create(0.2, Color3B(10, 20, 30)),
                      BezierTo::create(0.2, BezierConfig{{0, 100}, {100, 100}, {100, 0}})),
        Show::create()));
    frames(1);
    EXPECT_FALSE(n->isVisible());
    // Seven frames in all are 0.117 s of 0.2 s, a fraction of about 0.58. Starting from the
    // origin, the curve's height is 300 * t * (1 - t), about 73 here, while a straight line to
    // (100, 0) would stay at 0.
    frames(6);
    EXPECT_GT(n->getOpacity(), 0);
    EXPECT_LT(n->getOpacity(), 255);
    EXPECT_GT(n->getPositionY(), 50);  // the curve bulges towards its control points
    // Frame 13 is one past the 12 the spawn needs, and Show must have run by then as well.
    frames(6);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, StopActionByTagStopsOnlyThatAction) {
    Node* n = addNode();
    auto move = MoveTo::create(1.0, Vec2(100, 0));
    // The tag is set before the move, as the local pointer is empty once runAction() has taken the
    // action.
    move->setTag(7);
    n->runAction(std::move(move));
    n->runAction(ScaleTo::create(1.0, 3.0f));
    n->stopActionByTag(7);
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_FLOAT_EQ(n->getScale(), 3.0f);
}

TEST_F(ActionTest, FrozenFrameLoopRunsNoActions) {
    Node* n = addNode();
    n->runAction(MoveTo::create(0.5, Vec2(100, 0)));
    director().stopAnimation();
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    // The second of ticks spent frozen must not be caught up: the move still needs its full 30
    // frames from here.
    director().startAnimation();
    frames(30);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionTest, ClonedSequenceRunsIndependently) {
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    auto seq =
        Sequence::create(MoveTo::create(0.1, Vec2(10, 10)), CallFunc::create([&] { ++calls; }));
    // Cloned before the original is moved away. Both copies bump the same counter through the
    // captured reference, hence 2 calls.
    b->runAction(seq->clone());
    a->runAction(std::move(seq));
    frames(6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->getPosition(), b->getPosition());
}
