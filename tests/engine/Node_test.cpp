/*
 * Builds small node trees under the scene that EngineFixture provides and checks draw order,
 * coordinate transforms, cascading colour and opacity, and node lifetime. addChild() takes
 * ownership and hands back a raw pointer, so the tests keep working with nodes the tree owns. Time
 * passes only when a test calls frames(), which is also what finally frees a removed node.
 * Pointers to removed nodes are therefore used only before the next frame.
 */
#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Node.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class NodeTest : public EngineFixture {};

// Notes its destruction, so tests can see when a removed node dies.
class Tracked : public Node {
public:
    // The flag belongs to the test and is written from the destructor, so it has to outlive the
    // node.
    explicit Tracked(bool* destroyed) : mDestroyed(destroyed) {}
    ~Tracked() override { *mDestroyed = true; }

private:
    bool* mDestroyed;
};

std::unique_ptr<Node> named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

// Joins the names in the order getChildren() yields them, so one string comparison checks the
// whole order.
std::string order(const Node* parent) {
    std::string s;
    for (const Node* c : parent->getChildren()) s += c->getName();
    return s;
}

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

}  // namespace

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
    mScene->addChild(named("a"), 1);
    mScene->addChild(named("b"), 0);
    mScene->addChild(named("c"), 1);
    Node* d = mScene->addChild(named("d"), 0);
    EXPECT_EQ(order(mScene), "bdac");
    // Changing the z-order makes the node the last among its new equals.
    d->setLocalZOrder(1);
    // Among b(0), a(1), c(1), the moved d joins the ones at the end, although it arrived after b
    // and was drawn before a.
    EXPECT_EQ(order(mScene), "bacd");
    mScene->getChildByName("a")->setLocalZOrder(1);  // unchanged: stays where it is
    EXPECT_EQ(order(mScene), "bacd");
}

TEST_F(NodeTest, TransformAppliesAnchorScaleRotationAndPosition) {
    Node* n = mScene->addChild(Node::create());
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    // The anchor is half of 100 x 50, so node point (50, 25) is the one that lands on the
    // position.
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300));
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(250, 300));

    n->setScale(2.0f, 0.5f);
    // The offset from the anchor is (50, 25); scaled by (2, 0.5) it becomes (100, 12.5), added to
    // (200, 300).
    expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(300, 312.5f));

    n->setScale(1.0f);
    n->setRotation(90);  // clockwise: the node's +x points down on screen
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(200, 250));
    expectNear(n->convertToNodeSpace(Vec2(200, 250)), Vec2(100, 25));
}

TEST_F(NodeTest, WorldTransformComposesParents) {
    Node* parent = mScene->addChild(Node::create());
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    Node* child = parent->addChild(Node::create());
    child->setPosition(10, 20);
    // The child's position is scaled by its parent: 100 + 2 * 10 = 120 and 100 + 2 * 20 = 140.
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 140));
    expectNear(child->convertToNodeSpace(Vec2(120, 140)), Vec2(0, 0));
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    Node* n = mScene->addChild(Node::create());
    n->setContentSize(Size(108, 150));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(360, 640);
    // The position marks the centre, so the origin is 360 - 54 = 306 and 640 - 75 = 565.
    EXPECT_EQ(n->getBoundingBox(), Rect(306, 565, 108, 150));
    n->setRotation(90);
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.size.width, 150, 1e-3);
    EXPECT_NEAR(r.size.height, 108, 1e-3);
    EXPECT_NEAR(r.getMidX(), 360, 1e-3);
}

TEST_F(NodeTest, OrbitScaleSquashesAlongTheNodesOwnAxis) {
    Node* n = mScene->addChild(Node::create());
    n->setContentSize(Size(100, 100));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setRotation(90);
    // The squash has to come before the rotation. Applied after it, the box would lose its width
    // instead of its height.
    n->setOrbitScale(0.0f, 1.0f);  // edge-on: the node's width vanishes
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.size.height, 0, 1e-3);  // rotated, so the width runs vertically
    EXPECT_NEAR(r.size.width, 100, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = mScene->addChild(Node::create());
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(150);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Integer arithmetic: 30000 / 255 gives 117, the fraction dropped. The child was set up before
    // cascading was switched on, so enabling it must refresh existing children too.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 150 / 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, RemovedNodeDiesAfterTheCurrentFrameNotBefore) {
    bool destroyed = false;
    Node* n = mScene->addChild(std::make_unique<Tracked>(&destroyed));
    EXPECT_TRUE(n->isRunning());
    n->removeFromParent();
    EXPECT_FALSE(n->isRunning());
    EXPECT_EQ(n->getParent(), nullptr);
    // The node has left the tree but is still allocated, which is what makes the two calls on n
    // above valid.
    EXPECT_FALSE(destroyed);
    frames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, RemovingChildrenWhileIteratingTheChildListIsSafe) {
    for (int i = 0; i < 5; ++i) mScene->addChild(Node::create(), i % 2);
    // The loop holds iterators over what getChildren() returned while each pass changes the
    // scene's children, so removal must not invalidate or skip entries.
    for (Node* c : mScene->getChildren()) c->removeFromParent();
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
    EXPECT_TRUE(mScene->getChildren().empty());
}

TEST_F(NodeTest, TimersStopWhenTheNodeLeavesTheTree) {
    Node* n = mScene->addChild(Node::create());
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "t");
    EXPECT_TRUE(n->isScheduled("t"));
    // 30 frames of 1/60 s make up the 0.5 s interval: one call. The 120 frames after removal would
    // otherwise bring four more.
    frames(30);
    EXPECT_EQ(calls, 1);
    n->removeFromParent();
    frames(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningTree) {
    struct Hooked : Node {
        int enters = 0, exits = 0;
        // Neither hook calls the base class, so isRunning() has to be kept up to date outside
        // them.
        void onEnter() override { ++enters; }
        void onExit() override { ++exits; }
    };
    auto owned = std::make_unique<Hooked>();
    Hooked* h = owned.get();
    auto holder = Node::create();
    holder->addChild(std::move(owned));
    EXPECT_EQ(h->enters, 0);  // not in the running scene yet
    Node* holderRaw = mScene->addChild(std::move(holder));
    EXPECT_EQ(h->enters, 1);
    EXPECT_TRUE(h->isRunning());
    // Removing the holder must reach its descendants. h is read before another frame runs, while
    // the removed subtree still exists.
    holderRaw->removeFromParent();
    EXPECT_EQ(h->exits, 1);
}
