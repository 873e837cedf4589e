#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Action;
class DrawList;
struct TouchListener;

// The scene-graph node. A parent owns its children; everything else (game lists, actions,
// listeners) refers to nodes by plain pointer. Removing a node from its parent stops its
// actions, timers and touch listeners at once and destroys it only after the current frame
// or input event, so a node may safely remove itself from inside its own callback.
class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create();

    // The build step. Subclasses call the base first and fail if it fails.
    virtual bool init();

    // --- tree -------------------------------------------------------------------------
    // Returns the child, still owned by this node.
    Node* addChild(std::unique_ptr<Node> child, int localZOrder = 0);
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder = 0) {
        T* raw = child.get();
        addChild(std::unique_ptr<Node>(std::move(child)), localZOrder);
        return raw;
    }
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* getParent() const { return mParent; }
    // Children in drawing order: local z-order, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return mChildren.size(); }
    // True while the node is part of the running scene's tree.
    bool isRunning() const { return mRunning; }
    // Called when the node joins / leaves the running scene (recursively).
    virtual void onEnter();
    virtual void onExit();

    // --- geometry ---------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }

    // Anchor in fractions of the content size; (0, 0) for a plain node, (0.5, 0.5) for
    // pictures and labels.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return mAnchor; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return mContentSize; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return mScaleX; }  // meaningful when both axes agree
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    // Horizontal / vertical squash from the orbit-camera action (a card turning about its
    // vertical axis). 1 when the node faces the viewer.
    void setOrbitScale(float sx, float sy);
    Vec2 getOrbitScale() const { return mOrbitScale; }

    // Parent space <- node space: translate(position) * rotate * scale * translate(-anchor).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // (0, 0, content size) mapped into the parent's space.
    virtual Rect getBoundingBox() const;

    // --- look -------------------------------------------------------------------------
    void setVisible(bool visible);
    bool isVisible() const { return mVisible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mOpacity; }
    // Own opacity times the parent's displayed opacity when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { mCascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }

    virtual void setColor(Color3B color);
    Color3B getColor() const { return mColor; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { mCascadeColor = on; }
    bool isCascadeColorEnabled() const { return mCascadeColor; }

    // Changing the z-order makes the node the last among its new equals.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }

    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    Node* getChildByName(const std::string& name) const;

    // --- actions and timers -------------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // Calls `callback` every `interval` seconds of frame time until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- touch ------------------------------------------------------------------------
    // The listener is ordered by this node's drawing order and dies with the node.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);

    // --- drawing ----------------------------------------------------------------------
    // Appends this node's own pictures (not its children's) in world coordinates.
    virtual void draw(DrawList& list, const AffineTransform& world, Color4B tint) const;
    // Whether the node's picture changes with time by itself (particles, skeletons), so
    // the host must keep drawing frames while it is on screen.
    virtual bool animatesByItself() const { return false; }
    // Ambient nodes are decorations (twinkling stars, mascots, looping bursts): while only
    // they and ambient actions move, the host may draw at half rate. Inherited by children.
    void setAmbient(bool ambient) { mAmbient = ambient; }
    bool isAmbient() const;
    bool isMarkedAmbient() const { return mAmbient; }  // this node itself, not its parents
    // Lifted nodes are what the player is moving (the dragged cards). Like ambient nodes
    // their quads are marked floating in the draw list; unlike them they keep the full rate.
    // Inherited by children.
    void setLifted(bool lifted) { mLifted = lifted; }
    bool isLifted() const { return mLifted; }

    // Subclasses that need per-frame work override it; the director calls it every frame
    // for nodes that asked with scheduleUpdate().
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();

private:
    friend class Director;
    void sortChildrenIfNeeded() const;
    void setRunningRecursive(bool running);
    void cleanupRecursive();
    void markDirty();

    Node* mParent = nullptr;
    mutable std::vector<std::unique_ptr<Node>> mChildren;
    mutable std::vector<Node*> mChildView;
    mutable bool mChildrenDirty = false;
    uint64_t mOrderOfArrival = 0;

    Vec2 mPosition;
    Vec2 mAnchor;
    Size mContentSize;
    float mScaleX = 1, mScaleY = 1;
    float mRotation = 0;
    Vec2 mOrbitScale{1, 1};
    bool mVisible = true;
    bool mAmbient = false;
    bool mLifted = false;
    uint8_t mOpacity = 255;
    bool mCascadeOpacity = false;
    Color3B mColor;
    bool mCascadeColor = false;
    int mLocalZOrder = 0;
    int mTag = -1;
    std::string mName;
    bool mRunning = false;
    bool mUpdateScheduled = false;
    // Whether this node ever registered with the engine's managers, so that destroying the
    // thousands of nodes that never did costs nothing.
    bool mMayHaveActions = false;
    bool mMayHaveTimers = false;
    bool mMayHaveListeners = false;
};

}  // namespace engine
