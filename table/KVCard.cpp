#include "table/KVCard.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/Preferences.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace {

// The suit words in index order; the card name is the rank followed by one of them.
const char* const kSuitWords[] = {"BICH", "TEP", "RO", "CO"};

// The flight z-order: above every resting card, below the frame's banner and toasts.
constexpr int kFlightZOrder = 444;

// Leading decimal integer of `text` (sign allowed); 0 when there is none. Out-of-range values
// become an index no card has, so they are ignored like any other bad index.
int parseIndex(const std::string& text) {
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return int(value);
}

}  // namespace

std::unique_ptr<KVCard> KVCard::create() {
    auto card = std::make_unique<KVCard>();
    if (!card->init()) return nullptr;
    return card;
}

bool KVCard::init() {
    // A second build would stack a second pair of pictures; the card is already complete.
    if (mBack) return true;
    if (!Node::init()) return false;
    mDefaultScale = 0.85f;
    setCascadeOpacityEnabled(true);
    // Celebrations tint the whole card; the tint has to reach both pictures.
    setCascadeColorEnabled(true);

    // Both pictures sit at the card's origin, the face added last so it draws above the back.
    if (auto back = engine::Sprite::create("cards_new/poker0.png")) {
        mBack = addChild(std::move(back));
        mBack->setPosition(0, 0);
        mBack->setVisible(true);
    }
    if (auto face = engine::Sprite::create()) {
        mFace = addChild(std::move(face));
        mFace->setPosition(0, 0);
        mFace->setVisible(false);
    }
    mOpen = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Identity

void KVCard::setIndex(int index) { applyIndex(index, true); }

void KVCard::setIndexHidden(int index) { applyIndex(index, false); }

void KVCard::applyIndex(int index, bool open) {
    if (index < 1 || index > 52 || !mFace) return;
    mFace->initWithFile(Preferences::getInstance().facePicture(index));
    mFace->setVisible(open);
    if (mBack) mBack->setVisible(!open);
    mOpen = open;
    mIndex = index;
    setServerIndex(index);
}

void KVCard::refreshFace() {
    if (mIndex >= 1 && mIndex <= 52 && mFace)
        mFace->initWithFile(Preferences::getInstance().facePicture(mIndex));
}

void KVCard::setIndex(const std::string& index) { setIndex(parseIndex(index)); }

void KVCard::setIndexHidden(const std::string& index) { setIndexHidden(parseIndex(index)); }

void KVCard::set(int rank, int suit) { setIndex(suit * 13 + rank - 13); }

void KVCard::setServerIndex(int index) {
    mIndex = index;
    mSuit = (index - 1) / 13 + 1;
    mRank = (index - 1) % 13 + 1;
    mName = std::to_string(mRank);
    if (mSuit >= 1 && mSuit <= 4) mName += kSuitWords[mSuit - 1];
}

// ---------------------------------------------------------------------------------------------
// Face and back

void KVCard::stopFlip() {
    // A flip still running on the pictures would otherwise turn the card over again after
    // it was set face down (an undo while the uncovered card is still turning).
    for (engine::Node* picture :
         {static_cast<engine::Node*>(mFace), static_cast<engine::Node*>(mBack)}) {
        if (!picture) continue;
        picture->stopAllActions();
        picture->setOrbitScale(1, 1);
    }
}

void KVCard::show() {
    stopFlip();
    if (mFace) mFace->setVisible(true);
    if (mBack) mBack->setVisible(false);
    mOpen = true;
}

void KVCard::hiden() {
    stopFlip();
    if (mFace) mFace->setVisible(false);
    if (mBack) mBack->setVisible(true);
    mOpen = false;
}

void KVCard::ennableShadown(bool on) {
    if (!mFace) return;
    mFace->setColor(on ? engine::Color3B(191, 191, 191) : engine::Color3B::white());
    mDimmed = on;
}

// ---------------------------------------------------------------------------------------------
// Geometry

engine::Size KVCard::getKVContentSize() const {
    return mBack ? mBack->getContentSize() : engine::Size();
}

engine::Rect KVCard::getBoundingBox() const {
    engine::Size size = getKVContentSize();
    engine::Rect local(-size.width / 2, -size.height / 2, size.width, size.height);
    return getNodeToWorldTransform().applyToRect(local);
}

engine::Vec2 KVCard::getKVWorldPos() const { return convertToWorldSpace(engine::Vec2(0, 0)); }

engine::Rect KVCard::getHomeBoundingBox() const {
    engine::Rect box = getBoundingBox();
    const engine::Node* parent = getParent();
    if (!parent) return box;
    // The same box moved by the way still to go, seen in world coordinates.
    const engine::Vec2 toGo =
        parent->convertToWorldSpace(mHomePos) - parent->convertToWorldSpace(getPosition());
    box.origin = box.origin + toGo;
    return box;
}

// ---------------------------------------------------------------------------------------------
// Animations

void KVCard::runEffectFlipCard() {
    stopFlip();
    if (mBack) mBack->setVisible(true);
    if (mFace) mFace->setVisible(false);
    mOpen = true;
    if (mBack) {
        mBack->runAction(engine::Sequence::create(
            engine::OrbitCamera::create(0.25, 1, 0, 0, 90, 0, 0), engine::Hide::create()));
    }
    if (mFace) {
        // Edge-on until its half of the turn begins, so it never shows flat for a frame.
        mFace->setOrbitScale(0, 1);
        mFace->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.25), engine::Show::create(),
                                     engine::OrbitCamera::create(0.25, 1, 0, -90, 90, 0, 0)));
    }
}

void KVCard::resetFlipCArd() {
    if (mFace) mFace->setVisible(false);
    if (mBack) mBack->setVisible(true);
    mOpen = false;
    // Same as an orbit of no duration back to angle 0, without waiting for the next frame.
    stopFlip();
}

void KVCard::reset() {
    stopAllActions();
    resetFlipCArd();
    mIndex = 0;
    mRank = 0;
    mSuit = 0;
    ennableShadown(false);
}

void KVCard::runEffectMoveCards(engine::Vec2 from, engine::Vec2 to) {
    stopAllActions();
    setVisible(true);
    setPosition(from);
    runAction(engine::MoveTo::create(0.5, to));
}

void KVCard::runEffectdistributeForMe(engine::Vec2 from, engine::Vec2 to, float delay,
                                      float duration) {
    stopAllActions();
    setVisible(true);
    setPosition(from);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::MoveTo::create(duration, to),
                              engine::ScaleTo::create(duration, mDefaultScale))));
}

void KVCard::runEffectRestoreCardForMe(float duration) {
    stopAllActions();
    setVisible(true);
    runAction(engine::Sequence::create(
        engine::MoveTo::create(duration, mHomePos),
        engine::CallFunc::create([this] { setLocalZOrder(getKVDefautlZOrder()); })));
}

void KVCard::runEffectMoveCardsWithCallBackZorder(engine::Vec2 from, engine::Vec2 to, int z) {
    runFlight(from, to, z, 0, 0.2);
}

void KVCard::runEffectMoveCardsWithCallBackZorderAndDelayTime(engine::Vec2 from, engine::Vec2 to,
                                                              int z, float delay) {
    runFlight(from, to, z, delay, 0.25);
}

void KVCard::runFlight(engine::Vec2 from, engine::Vec2 to, int z, float delay, double duration) {
    stopAllActions();
    setVisible(true);
    setPosition(from);
    setLocalZOrder(kFlightZOrder);
    setKVDefautlZOrder(z);
    auto land = engine::CallFunc::create([this, z] {
        setLocalZOrder(z);
        setKVDefautlZOrder(z);
    });
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::MoveTo::create(duration, to), std::move(land)));
}

void KVCard::moveHome(engine::Vec2 pos, bool animate) {
    if (pos == mHomePos) return;
    mHomePos = pos;
    if (!animate) {
        stopAllActions();
        setPosition(pos);
        setLocalZOrder(mHomeZ);
        return;
    }
    if (getNumberOfRunningActions() > 0) {
        runFlight(getPosition(), pos, mHomeZ, 0, 0.2);
        return;
    }
    runAction(engine::MoveTo::create(0.15, pos));
}
