#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Touch.h"

namespace engine {

class Node;

// Delivers the one touch at a time to the listeners of the running scene, topmost node
// first. Listeners may be added or removed (with their nodes) from inside any handler: a
// removed listener is never called again and is destroyed only once no handler runs.
class TouchDispatcher {
public:
    TouchListener* addListener(std::unique_ptr<TouchListener> listener, Node* owner);
    void removeListenersForNode(const Node* owner);
    void removeListener(TouchListener* listener);
    size_t getListenerCount() const;

    // `root` is the running scene (may be null).
    void touchBegan(Node* root, Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();
    bool isTouchActive() const { return mActive; }
    const Touch& currentTouch() const { return mTouch; }

    void clear();

private:
    struct Entry {
        std::unique_ptr<TouchListener> listener;
        bool alive;
    };
    bool isAlive(const TouchListener* l) const;
    void sweep();

    std::vector<Entry> mEntries;
    std::vector<TouchListener*> mClaimed;
    Touch mTouch;
    bool mActive = false;
    int mLock = 0;
    bool mNeedsSweep = false;
};

}  // namespace engine
