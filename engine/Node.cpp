/*
 * Implements the scene-graph node: ownership of children, coordinate transforms, inherited look,
 * and registration with the director's managers. Entering and leaving the running scene travels
 * down the tree, while world transforms, displayed colour and opacity are worked out by walking up
 * it on each call, with nothing cached. Changes to the picture go through markDirty(). The
 * mMayHave flags are set before a node first registers with a manager, and later calls and the
 * destructor consult them to skip managers the node never used.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DirectorState.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace engine {

namespace {
// Values are shared by all nodes and never repeat, so two siblings never tie in the sort and the
// drawing order is fully determined.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Node::Node() : mOrderOfArrival(nextArrival()) {}

Node::~Node() {
    // Children first (they unregister themselves), then this node's own registrations.
    mChildren.clear();
    // Without a live director there are no managers left to unregister from.
    if (!directorAlive()) return;
    Director& d = Director::getInstance();
    // Stop hooks would see a half-destroyed target, so actions are dropped unstopped here;
    // nodes removed from the tree were stopped properly when they left it.
    if (mMayHaveActions) d.getActionManager().dropAllActionsFromTarget(this);
    if (mMayHaveTimers || mUpdateScheduled) d.getScheduler().unscheduleAllForTarget(this);
    if (mMayHaveListeners) d.getTouchDispatcher().removeListenersForNode(this);
}

std::unique_ptr<Node> Node::create() {
    auto node = std::make_unique<Node>();
    if (!node->init()) return nullptr;
    return node;
}

bool Node::init() { return true; }

// --- tree ---------------------------------------------------------------------------------

Node* Node::addChild(std::unique_ptr<Node> child, int localZOrder) {
    if (!child || child.get() == this) return nullptr;
    Node* raw = child.get();
    if (raw->mParent) {
        // A node has one parent, which owns it; a second owner must not delete it.
        (void)child.release();
        return raw;
    }
    raw->mParent = this;
    raw->mLocalZOrder = localZOrder;
    raw->mOrderOfArrival = nextArrival();
    mChildren.push_back(std::move(child));
    mChildrenDirty = true;
    markDirty();
    // Done last, so onEnter already sees the parent and the node's place among its siblings. A
    // subtree built outside the running scene gets its onEnter calls here, when its top is
    // attached.
    if (mRunning) raw->setRunningRecursive(true);
    return raw;
}

void Node::removeFromParent() {
    if (mParent) mParent->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (!child || child->mParent != this) return;
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == mChildren.end()) return;
    // Ownership is taken out before the erase; otherwise the erase would destroy the node at once.
    std::unique_ptr<Node> owned = std::move(*it);
    mChildren.erase(it);
    mChildrenDirty = true;
    markDirty();
    owned->mParent = nullptr;
    // onExit runs with the parent already cleared but with actions, timers and listeners still
    // registered. cleanupRecursive comes after it and so also removes whatever onExit registers.
    if (owned->mRunning) owned->setRunningRecursive(false);
    owned->cleanupRecursive();
    // The node may be running the code that removed it; it dies after this frame or event.
    if (directorAlive()) {
        Director::getInstance().deferRelease(std::move(owned));
    }
}

void Node::removeAllChildren() {
    // removeChild edits mChildren, so the loop walks a copy. A child that an earlier onExit
    // already removed no longer has this parent and is skipped.
    std::vector<Node*> children;
    children.reserve(mChildren.size());
    for (auto& c : mChildren) children.push_back(c.get());
    for (Node* c : children) removeChild(c);
}

const std::vector<Node*>& Node::getChildren() const {
    // Returns the same vector each time, but the first call after a change rewrites it. Code that
    // alters the tree while looping and calls this again should loop over a copy.
    sortChildrenIfNeeded();
    return mChildView;
}

void Node::sortChildrenIfNeeded() const {
    // Sorting waits until the order is asked for, so adding a hundred children in a row costs one
    // sort.
    if (!mChildrenDirty) return;
    mChildrenDirty = false;
    std::sort(mChildren.begin(), mChildren.end(),
              [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                  // For (z, arrival) pairs (0, 5), (0, 3) and (-1, 9) the drawing order is (-1,
                  // 9), (0, 3), (0, 5).
                  if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
                  return a->mOrderOfArrival < b->mOrderOfArrival;
              });
    mChildView.clear();
    mChildView.reserve(mChildren.size());
    for (auto& c : mChildren) mChildView.push_back(c.get());
}

Node* Node::getChildByName(const std::string& name) const {
    // Looks at direct children only, in their current stored order, which may not be sorted yet;
    // with duplicate names the first one found wins.
    for (auto& c : mChildren) {
        if (c->mName == name) return c.get();
    }
    return nullptr;
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::setRunningRecursive(bool running) {
    if (mRunning == running) return;
    // Set before the hook, so isRunning() already gives the new state inside onEnter and onExit. A
    // child added inside onEnter is therefore entered by addChild at once, and the loop below
    // finds it already running and returns.
    mRunning = running;
    if (running)
        onEnter();
    else
        onExit();
    // A copy: onEnter/onExit overrides may change the children.
    std::vector<Node*> children;
    children.reserve(mChildren.size());
    for (auto& c : mChildren) children.push_back(c.get());
    for (Node* c : children) {
        // A hook may have taken the child out of this node in the meantime; it then no longer
        // follows this node's state.
        if (c->mParent == this) c->setRunningRecursive(running);
    }
}

void Node::cleanupRecursive() {
    if (directorAlive()) {
        Director& d = Director::getInstance();
        // Unlike the destructor, this stops actions properly, because the whole object still
        // exists.
        if (mMayHaveActions) d.getActionManager().removeAllActionsFromTarget(this);
        if (mMayHaveTimers || mUpdateScheduled) d.getScheduler().unscheduleAllForTarget(this);
        if (mMayHaveListeners) d.getTouchDispatcher().removeListenersForNode(this);
    }
    // With the flags down, the destructor has nothing left to look up in the managers.
    mMayHaveActions = mMayHaveTimers = mMayHaveListeners = false;
    mUpdateScheduled = false;
    std::vector<Node*> children;
    children.reserve(mChildren.size());
    for (auto& c : mChildren) children.push_back(c.get());
    for (Node* c : children) c->cleanupRecursive();
}

void Node::markDirty() { markPictureChanged(); }

// --- geometry -----------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    // An unchanged position does not count as a picture change, so setting it every frame does not
    // by itself force a redraw.
    if (mPosition == p) return;
    mPosition = p;
    markDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    mAnchor = anchor;
    markDirty();
}

void Node::setContentSize(Size size) {
    mContentSize = size;
    markDirty();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    mScaleX = sx;
    mScaleY = sy;
    markDirty();
}

void Node::setScaleX(float sx) { setScale(sx, mScaleY); }
void Node::setScaleY(float sy) { setScale(mScaleX, sy); }

void Node::setRotation(float degrees) {
    if (mRotation == degrees) return;
    mRotation = degrees;
    markDirty();
}

void Node::setOrbitScale(float sx, float sy) {
    // Kept apart from the normal scale and multiplied in only when the transform is built, so a
    // turning card does not overwrite what setScale set.
    mOrbitScale = Vec2(sx, sy);
    markDirty();
}

// Chooses the translation so that the anchor point lands exactly on the position. Example without
// rotation: position (100, 50), anchor (0.5, 0.5), size 40 x 20, scale 2. The anchor is at (20,
// 10) in the node, so tx = 100 - 40 = 60 and ty = 50 - 20 = 30, and (20, 10) maps back to (100,
// 50).
AffineTransform Node::getNodeToParentTransform() const {
    const float sx = mScaleX * mOrbitScale.x;
    const float sy = mScaleY * mOrbitScale.y;
    float cosr = 1, sinr = 0;
    if (mRotation != 0) {
        const double rad = double(mRotation) * M_PI / 180.0;
        cosr = float(std::cos(rad));
        sinr = float(std::sin(rad));
    }
    // Clockwise on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
    AffineTransform t;
    // At 90 degrees and scale 1, a is about 0 and b is -1, so the node's x axis points down: a
    // clockwise quarter turn.
    t.a = cosr * sx;
    t.b = -sinr * sx;
    t.c = sinr * sy;
    t.d = cosr * sy;
    const float ax = mAnchor.x * mContentSize.width;
    const float ay = mAnchor.y * mContentSize.height;
    t.tx = mPosition.x - (t.a * ax + t.c * ay);
    t.ty = mPosition.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The parent goes on the left because its map is applied after the child's; the loop ends at
    // the node without a parent.
    for (const Node* p = mParent; p; p = p->mParent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content size, not its children. A 40 x 20 node at scale 1 turned by
    // 90 degrees gives a box 20 wide and 40 high.
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, mContentSize.width, mContentSize.height));
}

// --- look ---------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (mVisible == visible) return;
    mVisible = visible;
    markDirty();
}

void Node::setOpacity(uint8_t opacity) {
    if (mOpacity == opacity) return;
    mOpacity = opacity;
    markDirty();
}

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's own. The recursion climbs until it meets a parent
    // that does not cascade.
    if (mParent && mParent->mCascadeOpacity) {
        // Rounds down: 128 under a parent shown at 128 gives 16384 / 255 = 64, while 255 under 255
        // stays 255.
        return uint8_t(unsigned(mOpacity) * mParent->getDisplayedOpacity() / 255u);
    }
    return mOpacity;
}

void Node::setColor(Color3B color) {
    if (mColor == color) return;
    mColor = color;
    markDirty();
}

Color3B Node::getDisplayedColor() const {
    if (mParent && mParent->mCascadeColor) {
        // Each channel is scaled on its own: 200 under a parent channel of 100 gives 20000 / 255 =
        // 78.
        const Color3B p = mParent->getDisplayedColor();
        return Color3B(uint8_t(unsigned(mColor.r) * p.r / 255u),
                       uint8_t(unsigned(mColor.g) * p.g / 255u),
                       uint8_t(unsigned(mColor.b) * p.b / 255u));
    }
    return mColor;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z-order again returns before the new arrival number is taken, so the node
    // keeps its place among its equals.
    if (mLocalZOrder == z) return;
    mLocalZOrder = z;
    mOrderOfArrival = nextArrival();
    // The order belongs to the parent's list, so the parent is the one that must sort again.
    if (mParent) mParent->mChildrenDirty = true;
    markDirty();
}

// --- actions and timers -------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    // The flag stays up after the actions end and is lowered only by cleanupRecursive: it means
    // "may have", not "has".
    mMayHaveActions = true;
    return Director::getInstance().getActionManager().addAction(std::move(action), this);
}

void Node::stopAllActions() {
    if (!mMayHaveActions) return;
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Reads the target from the action, so the pointer must still be alive. The target check keeps
    // a node from stopping another node's action.
    if (!action || !mMayHaveActions || action->getTarget() != this) return;
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (!mMayHaveActions) return;
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    if (!mMayHaveActions) return 0;
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    mMayHaveTimers = true;
    Director::getInstance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::unschedule(const std::string& key) {
    if (!mMayHaveTimers) return;
    Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (!mMayHaveTimers && !mUpdateScheduled) return;
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    // The scheduler call drops the per-frame update along with the keyed timers, so this flag must
    // follow; mMayHaveTimers may stay up, at the cost of a lookup later.
    mUpdateScheduled = false;
}

bool Node::isScheduled(const std::string& key) const {
    if (!mMayHaveTimers) return false;
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::update(float) {}

void Node::scheduleUpdate() {
    mUpdateScheduled = true;
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!mUpdateScheduled) return;
    mUpdateScheduled = false;
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

// --- touch --------------------------------------------------------------------------------

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    if (!listener) return nullptr;
    mMayHaveListeners = true;
    return Director::getInstance().getTouchDispatcher().addListener(std::move(listener), this);
}

// --- drawing ------------------------------------------------------------------------------

void Node::draw(DrawList&, const AffineTransform&, Color4B) const {}

bool Node::isAmbient() const {
    // Starts at this node and climbs to the root; one marked ancestor is enough.
    for (const Node* n = this; n; n = n->mParent) {
        if (n->mAmbient) return true;
    }
    return false;
}

}  // namespace engine
