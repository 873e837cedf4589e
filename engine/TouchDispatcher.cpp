/*
 * Routes a single touch to listeners attached to nodes. touchBegan() numbers the visible nodes in
 * drawing order, asks their listeners from the top down and records those that claim the touch;
 * the later calls go to these alone. While handlers run, mLock is above zero and removal merely
 * marks an entry as dead. The outermost call then sweeps the dead entries out.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Node.h"

namespace engine {

namespace {

// Drawing order of every visible node below `node`, as the director draws them: children
// with a negative z-order first, then the node, then the rest.
void numberVisible(const Node* node, std::unordered_map<const Node*, size_t>& order,
                   size_t& counter) {
    // Returning before the children leaves the whole hidden subtree without numbers, which is how
    // touchBegan() recognises hidden nodes.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by z-order. With children at -1 and 0, the first gets 0, the
    // node 1 and the second 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberVisible(children[i], order, counter);
    }
    order[node] = counter++;
    for (; i < children.size(); ++i) numberVisible(children[i], order, counter);
}

}  // namespace

// The dispatcher owns the listener; the returned pointer serves to identify it until it is
// removed.
TouchListener* TouchDispatcher::addListener(std::unique_ptr<TouchListener> listener, Node* owner) {
    if (!listener) return nullptr;
    listener->owner = owner;
    TouchListener* raw = listener.get();
    mEntries.push_back(Entry{std::move(listener), true});
    return raw;
}

void TouchDispatcher::removeListenersForNode(const Node* owner) {
    for (Entry& e : mEntries) {
        if (e.alive && e.listener->owner == owner) {
            e.alive = false;
            mNeedsSweep = true;
        }
    }
    // Inside a handler the entry stays in place, since the loops up the stack still hold its
    // pointer; their end does the sweep.
    if (mLock == 0) sweep();
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    for (Entry& e : mEntries) {
        if (e.alive && e.listener.get() == listener) {
            e.alive = false;
            mNeedsSweep = true;
        }
    }
    if (mLock == 0) sweep();
}

size_t TouchDispatcher::getListenerCount() const {
    return size_t(
        std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.alive; }));
}

// Compares addresses without dereferencing `l`, so it can be asked about a listener that has
// already been destroyed.
bool TouchDispatcher::isAlive(const TouchListener* l) const {
    for (const Entry& e : mEntries) {
        if (e.listener.get() == l) return e.alive;
    }
    return false;
}

void TouchDispatcher::touchBegan(Node* root, Vec2 location) {
    if (mActive) touchCancelled();  // one touch at a time: a new finger ends the old touch
    mTouch.begin(location);
    // The touch counts as active even without a scene or a claim, so its later reports are still
    // tracked.
    mActive = true;
    mClaimed.clear();
    if (!root || !root->isRunning()) return;

    std::unordered_map<const Node*, size_t> order;
    size_t counter = 0;
    numberVisible(root, order, counter);

    struct Candidate {
        TouchListener* listener;
        size_t order;
        size_t arrival;
    };
    // A snapshot: a listener added by a handler during this loop does not hear this touch begin.
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const Entry& e = mEntries[i];
        if (!e.alive || !e.listener->enabled || !e.listener->owner) continue;
        auto it = order.find(e.listener->owner);
        if (it == order.end()) continue;  // not in the running scene, or hidden
        candidates.push_back({e.listener.get(), it->second, i});
    }
    // Topmost first; for one node, the listener added last first.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.order != b.order ? a.order > b.order : a.arrival > b.arrival;
    });

    ++mLock;
    for (const Candidate& c : candidates) {
        // A handler called earlier in this loop may have removed this listener.
        if (!isAlive(c.listener)) continue;
        if (!c.listener->onBegan) continue;
        auto began = c.listener->onBegan;  // the handler may replace itself
        if (!began(mTouch)) continue;
        // A handler may remove its own listener and still return true; such a claim is dropped,
        // and its swallowing with it.
        if (!isAlive(c.listener)) continue;
        mClaimed.push_back(c.listener);
        if (c.listener->swallowTouches) break;
    }
    --mLock;
    if (mLock == 0) sweep();
}

void TouchDispatcher::touchMoved(Vec2 location) {
    if (!mActive) return;
    mTouch.moveTo(location);
    ++mLock;
    // Works on a copy because a handler may end or cancel the touch, which empties mClaimed during
    // the loop.
    const std::vector<TouchListener*> claimed = mClaimed;
    for (TouchListener* l : claimed) {
        if (isAlive(l) && l->onMoved) {
            auto moved = l->onMoved;
            moved(mTouch);
        }
    }
    --mLock;
    if (mLock == 0) sweep();
}

void TouchDispatcher::touchEnded(Vec2 location) {
    if (!mActive) return;
    // An unchanged position is not reported as a move, which would reset the touch's delta to
    // zero.
    if (!(location == mTouch.getLocation())) mTouch.moveTo(location);
    // Cleared before the handlers run, so one that ends or cancels the touch again finds nothing
    // to do.
    mActive = false;
    ++mLock;
    std::vector<TouchListener*> claimed;
    claimed.swap(mClaimed);
    for (TouchListener* l : claimed) {
        if (isAlive(l) && l->onEnded) {
            auto ended = l->onEnded;
            ended(mTouch);
        }
    }
    --mLock;
    if (mLock == 0) sweep();
}

void TouchDispatcher::touchCancelled() {
    if (!mActive) return;
    mActive = false;
    ++mLock;
    std::vector<TouchListener*> claimed;
    // Taking the list leaves mClaimed empty for a new touch that a handler may begin.
    claimed.swap(mClaimed);
    for (TouchListener* l : claimed) {
        if (isAlive(l) && l->onCancelled) {
            auto cancelled = l->onCancelled;
            cancelled(mTouch);
        }
    }
    --mLock;
    if (mLock == 0) sweep();
}

void TouchDispatcher::sweep() {
    if (!mNeedsSweep) return;
    mNeedsSweep = false;
    // Holds the dead listeners until the function returns: their addresses are needed to clean
    // mClaimed, and destroying them may run destructors of captured objects, which should find
    // both lists already updated.
    std::vector<std::unique_ptr<TouchListener>> dead;
    auto it = std::remove_if(mEntries.begin(), mEntries.end(), [&](Entry& e) {
        if (e.alive) return false;
        dead.push_back(std::move(e.listener));
        return true;
    });
    mEntries.erase(it, mEntries.end());
    // A claimed listener that died no longer hears the rest of the touch.
    mClaimed.erase(std::remove_if(mClaimed.begin(), mClaimed.end(),
                                  [&](TouchListener* l) {
                                      return std::find_if(dead.begin(), dead.end(), [&](auto& d) {
                                                 return d.get() == l;
                                             }) != dead.end();
                                  }),
                   mClaimed.end());
}

void TouchDispatcher::clear() {
    // The entries move to a local first, so mEntries is already empty when the listeners are
    // destroyed at the end.
    std::vector<Entry> old;
    old.swap(mEntries);
    mClaimed.clear();
    mActive = false;
    mNeedsSweep = false;
}

}  // namespace engine
