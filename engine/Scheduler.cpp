/*
 * Runs per-frame updates and then keyed repeating timers on each update(). Unscheduling during
 * such a pass only marks entries dead, and sweep() erases them once mLock is back at zero, so the
 * indexes of the running loops stay valid. Targets are plain pointers that are not owned here, so
 * a node must be unscheduled before it is destroyed.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval) {
    // Returns before the old timer is touched, so a call without a callback does not cancel it.
    if (!target || !callback) return;
    // Scheduling a key again restarts it with the new callback and interval.
    unschedule(target, key);
    // Negative intervals become 0, which means every frame.
    mTimers.push_back(
        Timer{target, key, std::move(callback), std::max(0.0, double(interval)), 0.0, true});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& t : mTimers) {
        if (t.alive && t.target == target && t.key == key) {
            t.alive = false;
            mNeedsSweep = true;
        }
    }
    if (mLock == 0) sweep();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& t : mTimers) {
        if (t.alive && t.target == target) {
            t.alive = false;
            mNeedsSweep = true;
        }
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Timer& t : mTimers) {
        if (t.alive && t.target == target && t.key == key) return true;
    }
    return false;
}

void Scheduler::scheduleUpdate(Node* target) {
    // Registering twice has no effect. A dead entry does not count, so a node dropped and added
    // again within one pass gets a fresh entry.
    for (const Updater& u : mUpdaters) {
        if (u.alive && u.target == target) return;
    }
    mUpdaters.push_back(Updater{target, true});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Updater& u : mUpdaters) {
        if (u.alive && u.target == target) {
            u.alive = false;
            mNeedsSweep = true;
        }
    }
    if (mLock == 0) sweep();
}

bool Scheduler::hasUpdates() const {
    return std::any_of(mUpdaters.begin(), mUpdaters.end(),
                       [](const Updater& u) { return u.alive; });
}

bool Scheduler::hasNonAmbientUpdates() const {
    return std::any_of(mUpdaters.begin(), mUpdaters.end(), [](const Updater& u) {
        return u.alive && !(u.target && u.target->isAmbient());
    });
}

void Scheduler::update(double dt) {
    ++mLock;
    // The count is fixed up front, so updaters added during the loop wait for the next pass.
    // Elements are reached by index because adding one may move the storage.
    const size_t updaters = mUpdaters.size();
    for (size_t i = 0; i < updaters; ++i) {
        if (mUpdaters[i].alive) mUpdaters[i].target->update(float(dt));
    }
    const size_t timers = mTimers.size();
    for (size_t i = 0; i < timers; ++i) {
        if (!mTimers[i].alive) continue;
        mTimers[i].elapsed += dt;
        if (mTimers[i].interval <= 0) {
            // Every frame: one call with the frame's delta.
            mTimers[i].elapsed = 0;
            auto callback = mTimers[i].callback;  // the timer may be replaced while it runs
            callback(float(dt));
            continue;
        }
        // A long frame fires once per whole interval it covers, as a real clock would.
        while (mTimers[i].alive && mTimers[i].elapsed + kTimeEpsilon >= mTimers[i].interval) {
            mTimers[i].elapsed -= mTimers[i].interval;
            const float interval = float(mTimers[i].interval);
            // Copied because schedule() inside the callback may move the stored function while it
            // runs.
            auto callback = mTimers[i].callback;
            callback(interval);
        }
    }
    --mLock;
    if (mLock == 0) sweep();
}

void Scheduler::sweep() {
    if (!mNeedsSweep) return;
    mNeedsSweep = false;
    // Holds the dead callbacks until both lists are consistent again, since destroying what they
    // captured may call back into the scheduler.
    std::vector<std::function<void(float)>> dead;
    auto t = std::remove_if(mTimers.begin(), mTimers.end(), [&](Timer& timer) {
        if (timer.alive) return false;
        dead.push_back(std::move(timer.callback));
        return true;
    });
    mTimers.erase(t, mTimers.end());
    auto u = std::remove_if(mUpdaters.begin(), mUpdaters.end(),
                            [](const Updater& up) { return !up.alive; });
    mUpdaters.erase(u, mUpdaters.end());
}

void Scheduler::clear() {
    std::vector<Timer> old;
    // Swapped out first for the same reason: the callbacks are destroyed on return, when the
    // members are already empty.
    old.swap(mTimers);
    mUpdaters.clear();
    mNeedsSweep = false;
}

double Scheduler::timeUntilNextTimer() const {
    double best = std::numeric_limits<double>::infinity();
    for (const Timer& t : mTimers) {
        // Overdue and every-frame timers give 0. Per-frame updaters are not considered;
        // hasUpdates() tells about those.
        if (t.alive) best = std::min(best, std::max(0.0, t.interval - t.elapsed));
    }
    return best;
}

}  // namespace engine
