/*
 * Implements the concrete actions: moves, turns, scales, fades, tints, waits, instant calls and
 * frame animation. Those that blend from a current value read it from the target when they start,
 * not when they are created, so a step in a sequence goes on from where the one before ended.
 * Updates then write absolute values computed from that start and the fraction t. clone() rebuilds
 * an action from its creation arguments, so a copy carries no progress.
 */
#include "engine/Actions.h"

#include <cmath>

#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// At t = 1 rounding can miss b slightly, which is why several updates below set their end value
// directly.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Rounds to the nearest value instead of cutting off: halfway from 0 to 255 is 127.5, which gives
// 128. With t within 0..1 the result stays between a and b, so it fits a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(lerp(float(a), float(b), t)));
}
}  // namespace

// --- MoveTo -------------------------------------------------------------------------------

std::unique_ptr<MoveTo> MoveTo::create(double duration, Vec2 to) {
    return std::unique_ptr<MoveTo>(new MoveTo(duration, to));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getPosition();
}
// Each call overwrites the position from mFrom, so if something else moves the node meanwhile,
// that change is lost at the next step.
void MoveTo::update(float t) {
    if (t >= 1.0f) {
        mTarget->setPosition(mTo);
        return;
    }
    mTarget->setPosition(lerp(mFrom.x, mTo.x, t), lerp(mFrom.y, mTo.y, t));
}
std::unique_ptr<Action> MoveTo::clone() const { return create(mDuration, mTo); }

// --- BezierTo -----------------------------------------------------------------------------

std::unique_ptr<BezierTo> BezierTo::create(double duration, const BezierConfig& config) {
    return std::unique_ptr<BezierTo>(new BezierTo(duration, config));
}
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getPosition();
}
void BezierTo::update(float t) {
    if (t >= 1.0f) {
        mTarget->setPosition(mConfig.endPosition);
        return;
    }
    // Weights of a cubic Bezier curve, which add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375
    // and 0.125. The control points are positions in the same coordinates as the node's own, not
    // offsets from the start.
    const float u = 1 - t;
    const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    const Vec2 &p1 = mConfig.controlPoint1, &p2 = mConfig.controlPoint2, &p3 = mConfig.endPosition;
    mTarget->setPosition(w0 * mFrom.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                         w0 * mFrom.y + w1 * p1.y + w2 * p2.y + w3 * p3.y);
}
std::unique_ptr<Action> BezierTo::clone() const { return create(mDuration, mConfig); }

// --- ScaleTo ------------------------------------------------------------------------------

std::unique_ptr<ScaleTo> ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}
std::unique_ptr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}
// The axes are blended separately, so a node that starts out stretched can end with equal scales,
// and the reverse.
void ScaleTo::update(float t) {
    if (t >= 1.0f) {
        mTarget->setScale(mEndX, mEndY);
        return;
    }
    mTarget->setScale(lerp(mStartX, mEndX, t), lerp(mStartY, mEndY, t));
}
std::unique_ptr<Action> ScaleTo::clone() const { return create(mDuration, mEndX, mEndY); }

// --- RotateTo / RotateBy ------------------------------------------------------------------

std::unique_ptr<RotateTo> RotateTo::create(double duration, float degrees) {
    return std::unique_ptr<RotateTo>(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getRotation();
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns 20 degrees forward. fmod keeps the sign of its first argument, so both
    // corrections are needed. A difference of exactly 180 either way is left as it is.
    float delta = std::fmod(mTo - mFrom, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    mDelta = delta;
}
void RotateTo::update(float t) {
    // The end angle exactly as asked for, not an equivalent one a full turn away.
    mTarget->setRotation(t >= 1.0f ? mTo : mFrom + mDelta * t);
}
std::unique_ptr<Action> RotateTo::clone() const { return create(mDuration, mTo); }

std::unique_ptr<RotateBy> RotateBy::create(double duration, float deltaDegrees) {
    return std::unique_ptr<RotateBy>(new RotateBy(duration, deltaDegrees));
}
// The delta is not reduced as in RotateTo, so 720 really makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getRotation();
}
// The angle is not wrapped here: under RepeatForever each pass starts from the angle the last one
// reached, and the number passed on keeps growing.
void RotateBy::update(float t) { mTarget->setRotation(mFrom + mDelta * t); }
std::unique_ptr<Action> RotateBy::clone() const { return create(mDuration, mDelta); }

// --- fades and tint -----------------------------------------------------------------------

std::unique_ptr<FadeTo> FadeTo::create(double duration, uint8_t opacity) {
    return std::unique_ptr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getOpacity();
}
// The start opacity is the node's current one, so a fade begun while another is half done
// continues without a jump.
void FadeTo::update(float t) { mTarget->setOpacity(t >= 1.0f ? mTo : lerpByte(mFrom, mTo, t)); }
std::unique_ptr<Action> FadeTo::clone() const { return create(mDuration, mTo); }

std::unique_ptr<FadeIn> FadeIn::create(double duration) {
    return std::unique_ptr<FadeIn>(new FadeIn(duration));
}
std::unique_ptr<Action> FadeIn::clone() const { return create(mDuration); }

std::unique_ptr<FadeOut> FadeOut::create(double duration) {
    return std::unique_ptr<FadeOut>(new FadeOut(duration));
}
std::unique_ptr<Action> FadeOut::clone() const { return create(mDuration); }

std::unique_ptr<TintTo> TintTo::create(double duration, Color3B to) {
    return std::unique_ptr<TintTo>(new TintTo(duration, to));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}
void TintTo::update(float t) {
    if (t >= 1.0f) {
        mTarget->setColor(mTo);
        return;
    }
    // Each channel is blended and rounded by itself, so one that is equal at both ends does not
    // change on the way.
    mTarget->setColor(Color3B(lerpByte(mFrom.r, mTo.r, t), lerpByte(mFrom.g, mTo.g, t),
                              lerpByte(mFrom.b, mTo.b, t)));
}
std::unique_ptr<Action> TintTo::clone() const { return create(mDuration, mTo); }

// --- OrbitCamera --------------------------------------------------------------------------

std::unique_ptr<OrbitCamera> OrbitCamera::create(double duration, float radius, float deltaRadius,
                                                 float angleZ, float deltaAngleZ, float angleX,
                                                 float deltaAngleX) {
    return std::unique_ptr<OrbitCamera>(
        new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}
// Works from the angles given at creation and reads nothing from the target, so it has no start
// step of its own.
void OrbitCamera::update(float t) {
    // Seen from a camera circling about the vertical axis, the node's width shrinks with the
    // cosine of the angle: flat at 0 and 180, edge-on at 90 and 270. The elevation (x angle)
    // squashes the height the same way.
    const double z = double(mAngleZ + mDeltaZ * t) * M_PI / 180.0;
    const double x = double(mAngleX + mDeltaX * t) * M_PI / 180.0;
    // Going from 0 by 90 degrees, the width factor is about 0.71 at t = 0.5 and practically 0 at
    // the end. Past 90 degrees the cosine is negative; taking its absolute value keeps the node
    // from being mirrored.
    mTarget->setOrbitScale(float(std::fabs(std::cos(z))), float(std::fabs(std::cos(x))));
}
std::unique_ptr<Action> OrbitCamera::clone() const {
    return create(mDuration, mRadius, mDeltaRadius, mAngleZ, mDeltaZ, mAngleX, mDeltaX);
}

// --- DelayTime ----------------------------------------------------------------------------

std::unique_ptr<DelayTime> DelayTime::create(double duration) {
    return std::unique_ptr<DelayTime>(new DelayTime(duration));
}
std::unique_ptr<Action> DelayTime::clone() const { return create(mDuration); }
// A 2 s wait that has run for 0.5 s reports 1.5, letting a host sleep that long. Once done it
// reports 0, because whatever follows may change the picture.
double DelayTime::idleTime() const { return mDone ? 0 : std::max(0.0, mDuration - mElapsed); }

// --- instants -----------------------------------------------------------------------------

std::unique_ptr<Show> Show::create() { return std::make_unique<Show>(); }
void Show::execute() { mTarget->setVisible(true); }
std::unique_ptr<Action> Show::clone() const { return create(); }

std::unique_ptr<Hide> Hide::create() { return std::make_unique<Hide>(); }
void Hide::execute() { mTarget->setVisible(false); }
std::unique_ptr<Action> Hide::clone() const { return create(); }

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::unique_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
// An empty function is skipped, and the action still counts as done.
void CallFunc::execute() {
    if (mFn) mFn();
}
// The function object is copied, so values it captured are duplicated, while captured pointers
// still lead to the same objects.
std::unique_ptr<Action> CallFunc::clone() const { return create(mFn); }

std::unique_ptr<RemoveSelf> RemoveSelf::create() { return std::make_unique<RemoveSelf>(); }
// Removing the node can stop the very composition that is running this action, which is one reason
// why Sequence and Spawn test mStopped after each step.
void RemoveSelf::execute() { mTarget->removeFromParent(); }
std::unique_ptr<Action> RemoveSelf::clone() const { return create(); }

// --- Animate ------------------------------------------------------------------------------

Animate::Animate(std::shared_ptr<Animation> a)
    : ActionInterval(a ? a->getDuration() : 0),
      mAnimation(a ? std::move(a) : Animation::create()) {}

std::unique_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    return std::unique_ptr<Animate>(new Animate(std::move(animation)));
}
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no frame index, so the first update of every run sets a frame, even when the last
    // run ended on the same one.
    mShownFrame = -1;
}
void Animate::update(float t) {
    const auto& frames = mAnimation->getFrames();
    if (frames.empty()) return;
    const int count = int(frames.size());
    // Each frame gets an equal share of the duration: with 4 frames, t = 0.5 gives index 2. The
    // upper bound keeps rounding just below t = 1 from going past the last frame.
    int index = t >= 1.0f ? count - 1 : std::min(count - 1, int(t * float(count)));
    // Most steps fall within the frame already shown, and setting it again would be wasted work.
    if (index == mShownFrame) return;
    mShownFrame = index;
    // On a target that is not a Sprite nothing is drawn, but the action still takes its full time.
    if (auto* sprite = dynamic_cast<Sprite*>(mTarget))
        sprite->setSpriteFrame(frames[size_t(index)]);
}
std::unique_ptr<Action> Animate::clone() const { return create(mAnimation); }

// --- ActionCustom -------------------------------------------------------------------------

std::unique_ptr<ActionCustom> ActionCustom::create(double duration,
                                                   std::function<void(Node*, float)> stepFn,
                                                   std::function<void(Node*)> onStop) {
    return std::unique_ptr<ActionCustom>(
        new ActionCustom(duration, std::move(stepFn), std::move(onStop)));
}
// The callback gets the elapsed fraction from 0 to 1, not seconds.
void ActionCustom::update(float t) {
    if (mStep) mStep(mTarget, t);
}
// Runs mOnStop after normal completion as well as on an early stop, so clean-up belongs there and
// not in the last step. There is no guard against a second call here; the manager and the
// compositions see to it that a running action is stopped once.
void ActionCustom::stop() {
    ActionInterval::stop();
    if (mOnStop) mOnStop(mTarget);
}
std::unique_ptr<Action> ActionCustom::clone() const { return create(mDuration, mStep, mOnStop); }

}  // namespace engine
