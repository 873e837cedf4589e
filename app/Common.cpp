/*
 * Supplies random numbers, text cutting, frame animations and a scale correction for the screen's
 * shape. The ranged draws build on randomUnit, which scales a raw value from randomValue. They
 * share one sequence, so an extra or missing draw shifts the results of the later ones. A scene is
 * passed on to the holder given to setApplication; without a holder it is dropped, not remembered.
 */
#include "app/Common.h"

#include <cstdio>

#include "app/BaseSceneHolder.h"
#include "app/RandomSequence.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Strings.h"
#include "engine/View.h"

namespace {

// The one sequence every random decision of the game draws from.
RandomSequence& gameSequence() {
    // Starts from seed 1 on first use, so draws work before a Common object exists; the
    // constructor then restarts it with the launch seed.
    static RandomSequence sequence;
    return sequence;
}

}  // namespace

Common::Common() { seedRandom(engine::Director::getInstance().getLaunchSeed()); }

void Common::seedRandom(unsigned seed) { gameSequence().seed(seed); }

int Common::randomValue() { return gameSequence().next(); }

float Common::randomUnit() {
    // Single precision on purpose: values near the maximum round up to 2^31, so r can
    // reach 1.0; KVrandom clamps for that.
    return static_cast<float>(randomValue()) * 0x1p-31f;
}

int Common::KVrandom(int lo, int hi) {
    // Returns without a draw, so the sequence stays where it was.
    if (hi <= lo) return lo;
    const float r = randomUnit();
    // For 3..7 and r = 0.5, 5 * 0.5 = 2.5 is cut to 2 and the result is 5. An r of 1.0 gives 5,
    // past the last offset 4, and becomes hi.
    const int c = static_cast<int>(static_cast<float>(hi - lo + 1) * r);
    return c > hi - lo ? hi : lo + c;
}

int Common::KVrandom(int lo, int hi, int skipA, int skipB, int percent) {
    // The test value is 0..99, so percent 0 always avoids the skipped values and 100 never does.
    // Avoiding means redrawing, so lo..hi must hold another value, and the number of draws varies.
    if (KVrandom(0, 99) < percent) return KVrandom(lo, hi);
    int value;
    do {
        value = KVrandom(lo, hi);
    } while (value == skipB || value == skipA);
    return value;
}

std::vector<std::string> Common::splitString(const std::string& text,
                                             const std::string& separator) {
    return engine::splitString(text, separator);
}

std::string Common::cutString(const std::string& text, int n) {
    if (n <= 0) return {};
    if (static_cast<size_t>(n) < text.size()) return text.substr(0, static_cast<size_t>(n));
    return text;
}

namespace {

// Frame names are kept within a 64-byte buffer, as the sprite sheets' names are.
bool frameName(char (&out)[64], const std::string& prefix, int i) {
    // snprintf returns the length without the terminator, so 63 characters fit and 64 are refused.
    const int n = std::snprintf(out, sizeof out, "%s%d.png", prefix.c_str(), i);
    return n >= 0 && n < static_cast<int>(sizeof out);
}

}  // namespace

std::unique_ptr<engine::Animate> Common::createAnimationFramCache(const std::string& prefix,
                                                                  int first, int last,
                                                                  float delay) {
    auto animation = engine::Animation::create();
    auto& cache = engine::Director::getInstance().getSpriteFrameCache();
    for (int i = first; i <= last; ++i) {
        char name[64];
        if (!frameName(name, prefix, i)) {
            // A blank frame takes the place of an overlong name, so later frames keep their
            // position and time.
            animation->addSpriteFrame(engine::SpriteFrame{});
            continue;
        }
        animation->addSpriteFrame(cache.getSpriteFrameByName(name));
    }
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(std::move(animation));
}

std::unique_ptr<engine::Animate> Common::createAnimation(const std::string& prefix, int first,
                                                         int last, float delay) {
    auto animation = engine::Animation::create();
    for (int i = first; i <= last; ++i) {
        char name[64];
        if (!frameName(name, prefix, i)) {
            animation->addSpriteFrame(engine::SpriteFrame{});
            continue;
        }
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(std::move(animation));
}

void Common::autoScaleNode(engine::Node* node) {
    if (node == nullptr) return;
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    if (view == nullptr) return;
    const engine::Size frame = view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return;
    const float d = 720.0f / 1280.0f;
    const float s = frame.width / frame.height;
    // d is 0.5625. A 768 by 1024 frame has s = 0.75, so x is multiplied by 0.75; a 1080 by 2400
    // frame has s = 0.45, so y is multiplied by 0.8.
    if (d < s) {
        node->setScaleX(node->getScaleX() * d / s);
    } else {
        node->setScaleY(node->getScaleY() * s / d);
    }
}

void Common::setApplication(AppDelegate* app, BaseSceneHolder* sceneHolder) {
    mApplication = app;
    mSceneHolder = sceneHolder;
}

void Common::setBaseScene(PXBaseScene* scene) {
    if (mSceneHolder != nullptr) mSceneHolder->setBaseScene(scene);
}
