#pragma once

#include <functional>

#include "engine/Math.h"

namespace engine {

class Node;

// One finger. Locations are design units (origin bottom left, y up).
class Touch {
public:
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    // Movement since the previous report.
    Vec2 getDelta() const { return mLocation - mPrevious; }

    // Used by the dispatcher as a touch progresses.
    void begin(Vec2 at) { mStart = mPrevious = mLocation = at; }
    void moveTo(Vec2 at) {
        mPrevious = mLocation;
        mLocation = at;
    }

private:
    Vec2 mLocation, mPrevious, mStart;
};

// A one-touch-at-a-time listener, attached to a node with Node::addTouchListener. Listeners
// are asked topmost first (by their node's drawing order). onBegan returns whether the
// listener claims the touch; only claimed touches report moved, ended and cancelled. A
// swallowing listener that claims a touch hides it from every listener below.
// Listeners of invisible nodes (or nodes with an invisible ancestor) are skipped.
struct TouchListener {
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
    bool enabled = true;
    Node* owner = nullptr;  // set by Node::addTouchListener
};

}  // namespace engine
