/*
 * Sends touches through the director into a scene and checks which listeners hear them, in what
 * order and until when. The plain targets come from one helper that appends name and event to a
 * shared log, so an expected log fixes both the recipients and their sequence. What a listener
 * returns from began decides whether it hears the rest of that touch, and its swallow flag whether
 * those below are asked at all. Later tests do the same with buttons, ending with one that
 * replaces the running scene from inside its own callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class TouchTest : public EngineFixture {
protected:
    // A 100 x 100 node at `at` whose listener logs "<name>:<event>" and claims when asked.
    Node* addTarget(Node* parent, const std::string& name, Vec2 at, int z, bool claims,
                    bool swallows) {
        auto n = Node::create();
        n->setContentSize(Size(100, 100));
        n->setPosition(at);
        // The parent owns the node from here and n is empty, so the listener is attached through
        // the returned pointer, which is good only while the node lives.
        Node* raw = parent->addChild(std::move(n), z);
        auto l = std::make_unique<TouchListener>();
        l->swallowTouches = swallows;
        // The name is copied into each callback, since the parameter is a reference to a string
        // that may be gone once this method returns.
        l->onBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        raw->addTouchListener(std::move(l));
        return raw;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

// No target claims, so the touch passes all five and the log shows the full order, the reverse of
// drawing. Between low and mid, both at z 0, the one added later is on top.
TEST_F(TouchTest, ListenersAreAskedTopmostFirstByDrawingOrder) {
    Node* low = addTarget(mScene, "low", {0, 0}, 0, false, false);
    addTarget(mScene, "high", {0, 0}, 5, false, false);
    addTarget(low, "lowChild", {0, 0}, 0, false, false);   // drawn above its parent
    addTarget(low, "underLow", {0, 0}, -1, false, false);  // drawn below its parent
    addTarget(mScene, "mid", {0, 0}, 0, false, false);     // after low's subtree
    director().touchBegan({10, 10});
    EXPECT_EQ(log,
              (Log{"high:began", "mid:began", "lowChild:began", "low:began", "underLow:began"}));
}

TEST_F(TouchTest, OnlyClaimedTouchesReportMovesAndEnd) {
    addTarget(mScene, "claims", {0, 0}, 0, true, false);
    addTarget(mScene, "declines", {0, 0}, 1, false, false);
    director().touchBegan({10, 10});
    director().touchMoved({20, 20});
    director().touchEnded({20, 20});
    EXPECT_EQ(log, (Log{"declines:began", "claims:began", "claims:moved", "claims:ended"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTheTouchFromListenersBelow) {
    addTarget(mScene, "table", {0, 0}, 0, true, false);
    addTarget(mScene, "button", {0, 0}, 10, true, true);
    director().touchBegan({10, 10});
    director().touchEnded({10, 10});
    EXPECT_EQ(log, (Log{"button:began", "button:ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimLetsListenersBelowClaimToo) {
    addTarget(mScene, "table", {0, 0}, 0, true, false);
    addTarget(mScene, "overlay", {0, 0}, 10, true, false);
    director().touchBegan({10, 10});
    director().touchEnded({10, 10});
    EXPECT_EQ(log, (Log{"overlay:began", "table:began", "overlay:ended", "table:ended"}));
}

// The unseen targets would all claim and swallow, so any one of them being asked would show in the
// log. The visible one does not swallow, which leaves hiddenByParent, lower in the order, open to
// being asked.
TEST_F(TouchTest, InvisibleAndDetachedNodesAreSkipped) {
    Node* parent = mScene->addChild(Node::create());
    addTarget(parent, "hiddenByParent", {0, 0}, 0, true, true);
    parent->setVisible(false);
    Node* hidden = addTarget(mScene, "hidden", {0, 0}, 1, true, true);
    hidden->setVisible(false);
    auto detached = Node::create();
    addTarget(detached.get(), "detached", {0, 0}, 0, true, true);
    addTarget(mScene, "visible", {0, 0}, 0, true, false);
    director().touchBegan({10, 10});
    EXPECT_EQ(log, (Log{"visible:began"}));
}

TEST_F(TouchTest, TouchLocationsStartAndDeltaAreReported) {
    Vec2 start, location, delta;
    auto l = std::make_unique<TouchListener>();
    l->onBegan = [](const Touch&) { return true; };
    l->onMoved = [&](const Touch& t) {
        start = t.getStartLocation();
        location = t.getLocation();
        delta = t.getDelta();
    };
    mScene->addTouchListener(std::move(l));
    director().touchBegan({10, 10});
    director().touchMoved({15, 30});
    director().touchMoved({20, 25});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(location, Vec2(20, 25));
    // The delta runs from the previous location, not the start: (20, 25) less (15, 30) is (5, -5),
    // where the start would give (10, 15).
    EXPECT_EQ(delta, Vec2(5, -5));
}

TEST_F(TouchTest, CancelReachesClaimingListenersOnly) {
    addTarget(mScene, "claims", {0, 0}, 0, true, false);
    addTarget(mScene, "declines", {0, 0}, 1, false, false);
    director().touchBegan({10, 10});
    director().touchCancelled();
    director().touchEnded({10, 10});  // the touch is over; nothing more arrives
    EXPECT_EQ(log, (Log{"declines:began", "claims:began", "claims:cancelled"}));
}

TEST_F(TouchTest, NodeRemovedDuringATouchHearsNothingMore) {
    Node* a = addTarget(mScene, "a", {0, 0}, 0, true, false);
    director().touchBegan({10, 10});
    a->removeFromParent();
    director().touchMoved({12, 12});
    director().touchEnded({12, 12});
    EXPECT_EQ(log, (Log{"a:began"}));
    EXPECT_EQ(director().getTouchDispatcher().getListenerCount(), 0u);
}

TEST_F(TouchTest, ButtonReportsEndedInsideAndCanceledOutside) {
    struct Case {
        Vec2 liftAt;
        Button::TouchEventType last;
    };
    // Both cases press at (110, 105), inside the button. liftAt serves for the move and the lift,
    // so only the place where the finger leaves decides the last event.
    const Case cases[] = {{{100, 100}, Button::TouchEventType::ENDED},
                          {{300, 300}, Button::TouchEventType::CANCELED}};
    for (const Case& c : cases) {
        auto owned = Button::create("");
        Button* b = mScene->addChild(std::move(owned), 10);
        b->setContentSize(Size(80, 40));
        b->setPosition(100, 100);
        std::vector<Button::TouchEventType> events;
        b->addTouchEventListener([&](Button*, Button::TouchEventType e) { events.push_back(e); });
        director().touchBegan({110, 105});
        EXPECT_TRUE(b->isHighlighted());
        director().touchMoved(c.liftAt);
        director().touchEnded(c.liftAt);
        EXPECT_FALSE(b->isHighlighted());
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0], Button::TouchEventType::BEGAN);
        EXPECT_EQ(events[1], Button::TouchEventType::MOVED);
        EXPECT_EQ(events[2], c.last);
        // The listener refers to this pass's events vector, so the button has to go before the
        // vector does.
        b->removeFromParent();
    }
}

TEST_F(TouchTest, ButtonSwallowsTouchesThatBeginOnIt) {
    addTarget(mScene, "table", {0, 0}, 0, true, false);
    Button* b = mScene->addChild(Button::create(""), 10);
    b->setContentSize(Size(50, 50));
    // Centred on (50, 50), the button covers 25 to 75 each way; (90, 90) misses it yet lies within
    // the table's 0 to 100.
    b->setPosition(50, 50);
    director().touchBegan({50, 50});
    director().touchEnded({50, 50});
    EXPECT_TRUE(log.empty());
    director().touchBegan({90, 90});  // beside the button: the table gets it
    EXPECT_EQ(log, (Log{"table:began"}));
}

TEST_F(TouchTest, SceneReplacedFromItsOwnButtonCallbackIsDisposedSafely) {
    bool oldDestroyed = false;
    struct TrackedScene : Scene {
        bool* flag = nullptr;
        ~TrackedScene() override { *flag = true; }
    };
    auto scene = std::make_unique<TrackedScene>();
    scene->flag = &oldDestroyed;
    scene->init();
    Scene* old = scene.get();
    director().replaceScene(std::move(scene));
    Button* b = old->addChild(Button::create(""));
    b->setContentSize(Size(100, 100));
    b->setPosition(360, 640);
    int endedCalls = 0;
    b->addTouchEventListener([&](Button* self, Button::TouchEventType e) {
        if (e != Button::TouchEventType::ENDED) return;
        ++endedCalls;
        // This drops the scene that owns the button whose callback is running, so destruction has
        // to wait until the callback has returned.
        director().replaceScene(Scene::create());
        // Still alive while its own callback runs.
        EXPECT_FALSE(oldDestroyed);
        self->setScale(1.0f);
        EXPECT_FALSE(self->isRunning());
    });
    director().touchBegan({360, 640});
    director().touchEnded({360, 640});
    EXPECT_EQ(endedCalls, 1);
    // No frame has run since the callback, so the old scene has to be gone by the time touchEnded
    // returns.
    EXPECT_TRUE(oldDestroyed);
    // old dangles by now and is only compared as an address. The new scene was created while the
    // old one was alive, so the two cannot share an address.
    EXPECT_NE(director().getRunningScene(), old);
    frames(2);
    director().touchBegan({360, 640});
    director().touchEnded({360, 640});
    EXPECT_EQ(endedCalls, 1);
}
