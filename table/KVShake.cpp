#include "table/KVShake.h"

#include "app/Common.h"
#include "engine/Node.h"

KVShake::KVShake(float duration, float sx, float sy)
    : engine::ActionInterval(duration), mStrengthX(sx), mStrengthY(sy) {}

std::unique_ptr<KVShake> KVShake::create(float duration, float strength) {
    return create(duration, strength, strength);
}

std::unique_ptr<KVShake> KVShake::create(float duration, float strengthX, float strengthY) {
    return std::unique_ptr<KVShake>(new KVShake(duration, strengthX, strengthY));
}

float KVShake::fgRangeRand(float lo, float hi) { return lo + Common::randomUnit() * (hi - lo); }

void KVShake::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    mLastX = mLastY = 0;
    if (target != nullptr) {
        mBase = target->getPosition();
        mPlaced = mBase;
    }
}

// The shake works relative to the target's current position, so a move made by someone else
// while it shakes is kept. While nobody else moved the target, the starting point is kept
// as it was rather than recomputed from jittered floats, so the shake ends exactly there.
engine::Vec2 KVShake::restingPoint() const {
    const engine::Vec2 now = mTarget->getPosition();
    if (now == mPlaced) return mBase;
    return engine::Vec2(now.x - mLastX, now.y - mLastY);
}

void KVShake::update(float t) {
    if (mTarget == nullptr) return;
    const float dx = fgRangeRand(-mStrengthX, mStrengthX);
    const float dy = fgRangeRand(-mStrengthY, mStrengthY);
    mBase = restingPoint();
    mPlaced = engine::Vec2(mBase.x + dx, mBase.y + dy);
    mTarget->setPosition(mPlaced);
    mLastX = dx;
    mLastY = dy;
}

void KVShake::stop() {
    if (mTarget != nullptr) {
        mTarget->setPosition(restingPoint());
        mPlaced = mTarget->getPosition();
        mLastX = mLastY = 0;
    }
    engine::ActionInterval::stop();
}

std::unique_ptr<engine::Action> KVShake::clone() const {
    return create(static_cast<float>(getDuration()), mStrengthX, mStrengthY);
}
