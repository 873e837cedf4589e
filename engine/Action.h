#pragma once

#include <memory>

namespace engine {

class Node;

// Base of every action. The director steps running actions once per frame with the frame's
// delta. Actions added during a frame are first stepped in the next frame, so an action
// started by a touch or a callback gets its whole duration.
//
// Timing is exact: step() returns the part of dt the action did not need, and compositions
// hand that leftover to whatever comes next. A 0.25 s move followed by a call-back therefore
// calls back in the frame in which 0.25 s have passed.
//
// stop() runs once when the action ends, whether it completed or was stopped early; actions
// that must undo something on early stop (a shake) do it there.
class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the unconsumed time (> 0 only once done).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    virtual std::unique_ptr<Action> clone() const = 0;

    Node* getTarget() const { return mTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

    // Ambient actions animate decorations only (looping stars, flashes, menu bursts): while
    // nothing else moves, the host may draw at half rate. Actions started while an ambient
    // action is being stepped (by its call-backs) are ambient too.
    void setAmbient(bool ambient) { mAmbient = ambient; }
    bool isAmbient() const { return mAmbient; }

    // Seconds during which this action will change nothing on screen (a pending wait); 0
    // when it may change the picture now. Lets a host sleep while only waits are running.
    virtual double idleTime() const { return 0; }

protected:
    Node* mTarget = nullptr;
    int mTag = -1;
    bool mAmbient = false;
    // Set by stop(); compositions check it after running user code that may stop them.
    bool mStopped = false;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return mDuration; }
    std::unique_ptr<FiniteTimeAction> cloneFinite() const;

protected:
    explicit FiniteTimeAction(double duration) : mDuration(duration) {}
    double mDuration = 0;
};

// Runs over a duration; subclasses implement update(t) with t the elapsed fraction 0..1.
// update(1) is always the last call before stop().
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    double getElapsed() const { return mElapsed; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    double mElapsed = 0;
    bool mDone = false;
};

// Happens at once, consuming no time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return mDone; }
    virtual void execute() = 0;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    bool mDone = false;
};

// Time tolerance used when deciding that an interval has run its whole duration, so that
// sixty steps of 1/60 s make exactly one second.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
