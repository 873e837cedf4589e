/*
 * Keeps one list of running actions with their targets and steps it once per frame. Stopping an
 * action only marks its entry dead; sweep removes dead entries when mLock is back at zero. Loops
 * that may run user code go by index and look entries up again, because a callback can append to
 * the list and move it in memory.
 */
#include "engine/ActionManager.h"

#include <algorithm>
#include <limits>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() { clear(); }

Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target) {
    // An action passed without a target is destroyed on return, since this call owns it.
    if (!action || !target) return nullptr;
    Action* raw = action.get();
    if (mAmbientSteps > 0) raw->setAmbient(true);
    ++mLock;
    raw->startWithTarget(target);
    // Added only after the start, so a start that stops the target's other actions does not stop
    // this one.
    mEntries.push_back(Entry{target, std::move(action), true});
    --mLock;
    if (mLock == 0 && mNeedsSweep) sweep();
    return raw;
}

void ActionManager::stopEntry(size_t index) {
    Entry& e = mEntries[index];
    if (!e.alive) return;
    // Marked dead before stop() runs, so a hook that stops the same action again finds nothing to
    // do. The raised lock keeps the action from being destroyed inside its own stop().
    e.alive = false;
    mNeedsSweep = true;
    Action* action = e.action.get();  // `e` may move while stop() runs user code
    ++mLock;
    action->stop();
    --mLock;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].action.get() == action) {
            stopEntry(i);
            break;
        }
    }
    if (mLock == 0) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Entries appended by stop hooks are for the same target only if the hook started them;
    // those stay, as they were asked for after the stop.
    const size_t n = mEntries.size();
    for (size_t i = 0; i < n; ++i) {
        if (mEntries[i].alive && mEntries[i].target == target) stopEntry(i);
    }
    if (mLock == 0) sweep();
}

void ActionManager::dropAllActionsFromTarget(Node* target) {
    // No user code runs in this loop, so the list cannot change under the iterator.
    for (Entry& e : mEntries) {
        if (e.alive && e.target == target) {
            e.alive = false;
            mNeedsSweep = true;
        }
    }
    if (mLock == 0) sweep();
}

// Stops only the first match in the order of adding; others with the same tag run on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (e.alive && e.target == target && e.action->getTag() == tag) {
            stopEntry(i);
            break;
        }
    }
    if (mLock == 0) sweep();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const Entry& e : mEntries) {
        if (e.alive && e.target == target) ++n;
    }
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Entry& e : mEntries) {
        if (e.alive) ++n;
    }
    return n;
}

void ActionManager::update(double dt) {
    ++mLock;
    // Only what was running when the frame began; newer actions start next frame.
    const size_t n = mEntries.size();
    for (size_t i = 0; i < n; ++i) {
        if (!mEntries[i].alive) continue;
        Action* action = mEntries[i].action.get();
        // Remembered so that the counter goes down exactly if it went up, even when a callback
        // changes the flag during the step.
        const bool ambient = action->isAmbient();
        if (ambient) ++mAmbientSteps;
        action->step(dt);
        if (ambient) --mAmbientSteps;
        // An action that was stopped during its own step is already dead and must not get a second
        // stop().
        if (mEntries[i].alive && action->isDone()) stopEntry(i);
    }
    --mLock;
    if (mLock == 0) sweep();
}

void ActionManager::sweep() {
    if (!mNeedsSweep) return;
    // Cleared first, so that stops made while the dead actions are being destroyed can raise it
    // again.
    mNeedsSweep = false;
    // Destroying an action can run user code (captured objects' destructors); move the dead
    // ones out first so the list is consistent meanwhile.
    std::vector<std::unique_ptr<Action>> dead;
    auto it = std::remove_if(mEntries.begin(), mEntries.end(), [&](Entry& e) {
        if (e.alive) return false;
        dead.push_back(std::move(e.action));
        return true;
    });
    mEntries.erase(it, mEntries.end());
}

void ActionManager::clear() {
    std::vector<Entry> old;
    // The list is emptied before its actions are destroyed, so a destructor that calls back into
    // the manager finds it consistent.
    old.swap(mEntries);
    mNeedsSweep = false;
}

// One moving action that is neither ambient nor on an ambient node settles the answer. Pending
// waits do not count, and an empty list gives true.
bool ActionManager::onlyAmbientMoving() const {
    for (const Entry& e : mEntries) {
        if (!e.alive || e.action->isAmbient() || e.action->idleTime() > 0) continue;
        if (!(e.target && e.target->isAmbient())) return false;
    }
    return true;
}

// Waits with 2 s and 0.5 s left give 0.5. Nothing can go below 0, so the search ends there.
double ActionManager::idleTime() const {
    double best = std::numeric_limits<double>::infinity();
    for (const Entry& e : mEntries) {
        if (!e.alive) continue;
        best = std::min(best, e.action->idleTime());
        if (best <= 0) return 0;
    }
    return best;
}

}  // namespace engine
