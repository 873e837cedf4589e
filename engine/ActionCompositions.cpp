// Sequence, Spawn and RepeatForever: the compositions that hand leftover time on.
#include <algorithm>
#include <limits>

#include "engine/Actions.h"

namespace engine {

namespace {
double totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& steps) {
    double sum = 0;
    for (const auto& s : steps) sum += s->getDuration();
    return sum;
}
// An empty list gives 0, so a Spawn of nothing ends on its first step.
double longestDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
    double longest = 0;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
// The compositions dereference their steps without a test, so null entries have to go before
// durations are read.
std::vector<std::unique_ptr<FiniteTimeAction>> withoutNulls(
    std::vector<std::unique_ptr<FiniteTimeAction>> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}
}  // namespace

// --- Sequence -----------------------------------------------------------------------------

Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> steps, double duration)
    : ActionInterval(duration), mSteps(std::move(steps)) {}

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<FiniteTimeAction>> steps) {
    steps = withoutNulls(std::move(steps));
    // Measured in its own statement because the next one moves the list away, and the order in
    // which call arguments are evaluated is not fixed.
    const double d = totalDuration(steps);
    return std::unique_ptr<Sequence>(new Sequence(std::move(steps), d));
}

// No step is started here. Each starts when its turn comes, so it reads the target as the step
// before left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    mCurrentStarted = false;
}

// Passes the unused time along within one call. With steps of 0.1 s and 0.2 s and a dt of 0.15,
// the first returns 0.05 and the second is already 0.05 s in when the call ends.
double Sequence::step(double dt) {
    if (mDone) return dt;
    double remaining = dt;
    while (mCurrent < mSteps.size()) {
        FiniteTimeAction* current = mSteps[mCurrent].get();
        if (!mCurrentStarted) {
            // Set before the start, so a stop() that arrives from inside it also reaches this
            // step.
            mCurrentStarted = true;
            current->startWithTarget(mTarget);
        }
        remaining = current->step(remaining);
        // A call-back may have stopped this sequence (stopAllActions, node removed).
        if (mStopped) return 0;
        if (!current->isDone()) return 0;
        // Moves on before calling stop(), so if that hook stops the whole sequence, Sequence::stop
        // does not stop the same step again.
        ++mCurrent;
        mCurrentStarted = false;
        current->stop();
        if (mStopped) return 0;
    }
    // Reached once all steps are done; an empty sequence gets here at once and returns the whole
    // dt.
    mDone = true;
    return remaining;
}

bool Sequence::isDone() const { return mDone; }

// Stops only a step that is under way. After normal completion mCurrent is past the end, so no
// step is stopped twice.
void Sequence::stop() {
    if (mStopped) return;
    ActionInterval::stop();
    if (mCurrent < mSteps.size() && mCurrentStarted) {
        mCurrentStarted = false;
        mSteps[mCurrent]->stop();
    }
}

double Sequence::idleTime() const {
    if (mDone || mCurrent >= mSteps.size()) return 0;
    // A step not started yet reports as if fresh (a wait: its whole duration).
    return mSteps[mCurrent]->idleTime();
}

std::unique_ptr<Action> Sequence::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> copies;
    for (const auto& s : mSteps) copies.push_back(s->cloneFinite());
    return create(std::move(copies));
}

// --- Spawn --------------------------------------------------------------------------------

Spawn::Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions, double duration)
    : ActionInterval(duration), mActions(std::move(actions)), mFinished(mActions.size(), false) {}

std::unique_ptr<Spawn> Spawn::create(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    actions = withoutNulls(std::move(actions));
    const double d = longestDuration(actions);
    return std::unique_ptr<Spawn>(new Spawn(std::move(actions), d));
}

// Unlike a sequence, all actions start together, each reading its start values before the first
// step moves anything. Clearing the flags lets the same object run again.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(mFinished.begin(), mFinished.end(), false);
    for (auto& a : mActions) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    if (mDone) return dt;
    mElapsed += dt;
    bool all = true;
    for (size_t i = 0; i < mActions.size(); ++i) {
        if (mFinished[i]) continue;
        // The leftover of a single action is ignored, since others may still need the time. The
        // spawn works out its own from the longest one: with 0.1 s and 0.3 s actions and 0.35 s
        // elapsed, it returns 0.05.
        mActions[i]->step(dt);
        if (mStopped) return 0;
        if (mActions[i]->isDone()) {
            // Marked before stop(), so a hook that stops the spawn does not stop this action a
            // second time.
            mFinished[i] = true;
            mActions[i]->stop();
            if (mStopped) return 0;
        } else {
            all = false;
        }
    }
    if (!all) return 0;
    mDone = true;
    return std::max(0.0, mElapsed - mDuration);
}

bool Spawn::isDone() const { return mDone; }

void Spawn::stop() {
    if (mStopped) return;
    ActionInterval::stop();
    for (size_t i = 0; i < mActions.size(); ++i) {
        if (!mFinished[i]) {
            mFinished[i] = true;
            mActions[i]->stop();
        }
    }
}

// The least idle unfinished action decides: a wait beside a running move gives 0, because the move
// may change the picture now.
double Spawn::idleTime() const {
    double idle = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < mActions.size(); ++i) {
        if (!mFinished[i]) idle = std::min(idle, mActions[i]->idleTime());
    }
    return mDone ? 0 : idle;
}

std::unique_ptr<Action> Spawn::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> copies;
    for (const auto& a : mActions) copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

// --- RepeatForever ------------------------------------------------------------------------

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<FiniteTimeAction> inner) {
    // A missing inner action becomes a wait without end, so the other methods can use mInner
    // without a test.
    if (!inner) inner = DelayTime::create(std::numeric_limits<double>::infinity());
    return std::unique_ptr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    if (mStopped) return 0;
    double remaining = dt;
    // An inner action of no duration runs once per frame rather than without end.
    const bool instant = mInner->getDuration() <= kTimeEpsilon;
    // One long frame can cover several passes. With an inner action of 0.5 s and a dt of 1.2, two
    // passes finish and the third is 0.2 s in.
    for (;;) {
        const double left = mInner->step(remaining);
        if (mStopped || !mInner->isDone()) return 0;
        mInner->stop();
        if (mStopped) return 0;
        // Restarted even when no time is left, so the inner action reads its start values afresh;
        // a RotateBy therefore goes on from the angle it reached.
        mInner->startWithTarget(mTarget);
        // An instant returns its dt unchanged, so without the first test the remaining time would
        // never shrink and the loop would not end.
        if (instant || left <= 0) return 0;
        remaining = left;
    }
}

void RepeatForever::stop() {
    if (mStopped) return;
    Action::stop();
    mInner->stop();
}

double RepeatForever::idleTime() const { return mInner->idleTime(); }

std::unique_ptr<Action> RepeatForever::clone() const { return create(mInner->cloneFinite()); }

}  // namespace engine
