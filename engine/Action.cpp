/*
 * Gives actions their shared timing: intervals turn elapsed seconds into a fraction for update,
 * and instants run once and hand all their time back. Starting an action resets its progress, so
 * the same object can run again.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    mTarget = target;
    mStopped = false;
}

void Action::stop() { mStopped = true; }

std::unique_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    std::unique_ptr<Action> copy = clone();
    // The cast relies on every finite action's clone() returning a finite action too.
    return std::unique_ptr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.release()));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mElapsed = 0;
    mDone = false;
}

double ActionInterval::step(double dt) {
    if (mDone) return dt;
    mElapsed += dt;
    // With a duration of 0.25 and 0.24 elapsed, a dt of 0.02 finishes the interval and returns
    // 0.01. A duration of 0 also ends here, so the division below never sees it.
    if (mElapsed + kTimeEpsilon >= mDuration) {
        mDone = true;
        update(1.0f);
        return std::max(0.0, mElapsed - mDuration);
    }
    update(float(mElapsed / mDuration));
    return 0;
}

bool ActionInterval::isDone() const { return mDone; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mDone = false;
}

double ActionInstant::step(double dt) {
    if (!mDone) {
        mDone = true;
        execute();
    }
    return dt;
}

}  // namespace engine
