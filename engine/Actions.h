/*
 * Changes nodes over time or at one moment, and builds larger actions out of smaller ones. Timed
 * actions derive from ActionInterval and do their work in update, which gets the progress as a
 * float; one-shot actions derive from ActionInstant and work in execute. Sequence, Spawn and
 * RepeatForever own their children through unique_ptr and override step instead, which takes and
 * returns seconds as a double, so that time can be passed on to the children. Constructors that
 * take arguments are not public, so such objects come from create or clone, with the caller owning
 * the result.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

// A forward declaration is enough because Animate only holds a shared_ptr and returns a reference.
// Code that uses the result of getAnimation() must include engine/Animation.h itself.
class Animation;

// Every action is made with its static create(...) and handed to Node::runAction.

class MoveTo : public ActionInterval {
public:
    static std::unique_ptr<MoveTo> create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    MoveTo(double d, Vec2 to) : ActionInterval(d), mTo(to) {}
    // The constructor sets only mTo. The start depends on the target, which is first known in
    // startWithTarget.
    Vec2 mFrom, mTo;
};

// Holds no start point, because the curve begins wherever the target is when the action starts.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Cubic Bézier from the target's position at start through the two control points.
class BezierTo : public ActionInterval {
public:
    static std::unique_ptr<BezierTo> create(double duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    BezierTo(double d, const BezierConfig& c) : ActionInterval(d), mConfig(c) {}
    // A copy, so the caller's config may change or go away after create.
    BezierConfig mConfig;
    Vec2 mFrom;
};

class ScaleTo : public ActionInterval {
public:
    // The constructor wants one scale per axis, so this form has to supply the same value for
    // both.
    static std::unique_ptr<ScaleTo> create(double duration, float scale);
    static std::unique_ptr<ScaleTo> create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), mEndX(sx), mEndY(sy) {}
    // The start values are placeholders until the action has a target; the end values have no
    // default and rely on the constructor.
    float mStartX = 1, mStartY = 1, mEndX, mEndY;
};

// Turns the shortest way to the given angle (degrees).
class RotateTo : public ActionInterval {
public:
    static std::unique_ptr<RotateTo> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    RotateTo(double d, float deg) : ActionInterval(d), mTo(deg) {}
    // mDelta cannot be fixed at creation, since the shortest way depends on the starting angle:
    // going to 10 degrees is a turn of +20 from 350 but of -20 from 30.
    float mFrom = 0, mTo, mDelta = 0;
};

// Relative turn: the constructor keeps the given delta with its sign and size, where RotateTo must
// derive its own from the starting angle.
class RotateBy : public ActionInterval {
public:
    static std::unique_ptr<RotateBy> create(double duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    RotateBy(double d, float delta) : ActionInterval(d), mDelta(delta) {}
    float mFrom = 0, mDelta;
};

class FadeTo : public ActionInterval {
public:
    // The opacity is a byte, so a larger integer wraps around in the conversion: 256 arrives as 0
    // and 300 as 44.
    static std::unique_ptr<FadeTo> create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

protected:
    // Protected rather than private so that FadeIn and FadeOut can pass in their fixed end values.
    FadeTo(double d, uint8_t to) : ActionInterval(d), mTo(to) {}
    uint8_t mFrom = 255, mTo;
};

// Runs on FadeTo's startWithTarget and update with the end fixed at 255. Its create hides the
// two-argument one of FadeTo, so another end value cannot be passed by mistake.
class FadeIn : public FadeTo {
public:
    static std::unique_ptr<FadeIn> create(double duration);
    std::unique_ptr<Action> clone() const override;

private:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(double duration);
    std::unique_ptr<Action> clone() const override;

private:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static std::unique_ptr<TintTo> create(double duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    TintTo(double d, Color3B to) : ActionInterval(d), mTo(to) {}
    Color3B mFrom, mTo;
};

// A camera orbiting the node, seen as a 2-D squash: the node's horizontal extent follows
// |cos z| · ..., so z from 0 to 90 turns a card edge-on and z from -90 to 0 turns it back.
// Angles in degrees; radius values are accepted for compatibility and only their sign
// matters. A duration of 0 applies the end state in the first step.
class OrbitCamera : public ActionInterval {
public:
    // Each quantity comes as a start and a change, not a start and an end: turning back from
    // edge-on is angleZ -90 with deltaAngleZ 90, which ends at 0. The angles come from these
    // arguments and not from the node, so startWithTarget is not overridden.
    static std::unique_ptr<OrbitCamera> create(double duration, float radius, float deltaRadius,
                                               float angleZ, float deltaAngleZ, float angleX,
                                               float deltaAngleX);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;

private:
    // Six floats in a row, in the same order as in create; the compiler would not notice two of
    // them swapped.
    OrbitCamera(double d, float r, float dr, float z, float dz, float x, float dx)
        : ActionInterval(d),
          mRadius(r),
          mDeltaRadius(dr),
          mAngleZ(z),
          mDeltaZ(dz),
          mAngleX(x),
          mDeltaX(dx) {}
    float mRadius, mDeltaRadius, mAngleZ, mDeltaZ, mAngleX, mDeltaX;
};

class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(double duration);
    // Empty because letting time pass is the whole effect.
    void update(float) override {}
    // Overridden here and in Sequence, Spawn and RepeatForever; the other actions in this header
    // keep the inherited version.
    double idleTime() const override;
    std::unique_ptr<Action> clone() const override;

private:
    explicit DelayTime(double d) : ActionInterval(d) {}
};

class Show : public ActionInstant {
public:
    static std::unique_ptr<Show> create();
    void execute() override;
    std::unique_ptr<Action> clone() const override;
};

class Hide : public ActionInstant {
public:
    static std::unique_ptr<Hide> create();
    void execute() override;
    std::unique_ptr<Action> clone() const override;
};

class CallFunc : public ActionInstant {
public:
    // std::function needs a copyable callable, so a lambda that captures a unique_ptr by move is
    // rejected. Whatever fn captures by pointer or reference must live until the action has run.
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    void execute() override;
    std::unique_ptr<Action> clone() const override;

private:
    explicit CallFunc(std::function<void()> fn) : mFn(std::move(fn)) {}
    std::function<void()> mFn;
};

// Removes the target from its parent (deferred destruction as for removeFromParent).
class RemoveSelf : public ActionInstant {
public:
    static std::unique_ptr<RemoveSelf> create();
    void execute() override;
    std::unique_ptr<Action> clone() const override;
};

// Plays a frame animation once on a Sprite target.
class Animate : public ActionInterval {
public:
    static std::unique_ptr<Animate> create(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    // Dereferences without a test, so mAnimation must not be null. The reference is good only
    // while some shared_ptr still holds the animation.
    const Animation& getAnimation() const { return *mAnimation; }

private:
    explicit Animate(std::shared_ptr<Animation> a);
    // Shared, so several Animates can play one Animation without each having its own list of
    // frames.
    std::shared_ptr<Animation> mAnimation;
    // -1 is no index into getFrames(), so it means that no frame has been shown yet.
    int mShownFrame = -1;
};

// One action after the other; leftover time flows from each step into the next.
class Sequence : public ActionInterval {
public:
    static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<FiniteTimeAction>> steps);
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... steps) {
        // Filled with push_back because an initializer list would copy its elements, which
        // unique_ptr forbids. The comma fold runs left to right, so the steps keep the order of
        // the arguments.
        std::vector<std::unique_ptr<FiniteTimeAction>> v;
        (v.push_back(std::move(steps)), ...);
        // Picks the vector overload, as a vector cannot match a unique_ptr parameter, so this does
        // not call itself.
        return create(std::move(v));
    }
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override;
    void stop() override;
    // Progress is made in step, so there is nothing to do for a fraction of the whole.
    void update(float) override {}
    std::unique_ptr<Action> clone() const override;
    double idleTime() const override;

private:
    explicit Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> steps, double duration);
    std::vector<std::unique_ptr<FiniteTimeAction>> mSteps;
    size_t mCurrent = 0;
    // Kept apart from mCurrent because a step can be next in line without having been started.
    // Actions such as BezierTo take their start from the target at that moment, so starting one
    // too early would record the wrong position.
    bool mCurrentStarted = false;
};

// Actions running together; done when the longest is.
class Spawn : public ActionInterval {
public:
    static std::unique_ptr<Spawn> create(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>... actions) {
        // Built the same way as in Sequence, and any type not derived from FiniteTimeAction fails
        // to compile here.
        std::vector<std::unique_ptr<FiniteTimeAction>> v;
        (v.push_back(std::move(actions)), ...);
        return create(std::move(v));
    }
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float) override {}
    std::unique_ptr<Action> clone() const override;
    double idleTime() const override;

private:
    explicit Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions, double duration);
    std::vector<std::unique_ptr<FiniteTimeAction>> mActions;
    // Runs parallel to mActions, one flag per index, so both must have the same length. With
    // actions of 1 and 3 seconds the first flag is set for the last two seconds while the other
    // action goes on.
    std::vector<bool> mFinished;
};

// Restarts its inner action whenever it finishes, carrying leftover time over.
class RepeatForever : public Action {
public:
    // The inner action must be finite, or it would never come round again. RepeatForever itself
    // derives from Action and not from FiniteTimeAction, so it cannot be a child of a Sequence or
    // Spawn.
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> inner);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // Never reports an end, so the action runs until something outside stops it.
    bool isDone() const override { return false; }
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    double idleTime() const override;

private:
    explicit RepeatForever(std::unique_ptr<FiniteTimeAction> inner) : mInner(std::move(inner)) {}
    std::unique_ptr<FiniteTimeAction> mInner;
};

// A custom interval action from two functions: the per-frame step (elapsed fraction 0..1)
// and an optional hook run when the action ends or is stopped early.
class ActionCustom : public ActionInterval {
public:
    // An omitted onStop is an empty std::function; calling one throws std::bad_function_call, so
    // it has to be tested before use.
    static std::unique_ptr<ActionCustom> create(double duration,
                                                std::function<void(Node*, float)> stepFn,
                                                std::function<void(Node*)> onStop = {});
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;

private:
    ActionCustom(double d, std::function<void(Node*, float)> s, std::function<void(Node*)> o)
        : ActionInterval(d), mStep(std::move(s)), mOnStop(std::move(o)) {}
    // Gets the node as an argument, so the function need not capture one and can serve whichever
    // node the action runs on.
    std::function<void(Node*, float)> mStep;
    std::function<void(Node*)> mOnStop;
};

}  // namespace engine
