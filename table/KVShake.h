#pragma once

#include <memory>

#include "engine/Action.h"
#include "engine/Math.h"

// Jitters its target around where it stood when the shake began, and puts it back there when
// the shake ends or is stopped.
class KVShake : public engine::ActionInterval {
public:
    static std::unique_ptr<KVShake> create(float duration, float strength);
    static std::unique_ptr<KVShake> create(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<engine::Action> clone() const override;

    static float fgRangeRand(float lo, float hi);

private:
    KVShake(float duration, float sx, float sy);
    float mStrengthX, mStrengthY;
    float mLastX = 0, mLastY = 0;

    engine::Vec2 restingPoint() const;
    engine::Vec2 mBase;    // where the target rests, without the jitter
    engine::Vec2 mPlaced;  // where the shake last put it
};
