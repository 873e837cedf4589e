#include "table/KVGameScene.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/Common.h"
#include "app/SceneSwitch.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/View.h"

namespace {

constexpr int kFrameZOrder = 888;

// The design area every screen shows in full (the view stretches it over the frame).
constexpr float kVisibleTop = 1280;
// The picture height of a card at scale 1; no game draws its cards larger.
constexpr float kCardHeight = 150;

// Taller screens than 16:9 move the table down a little so the top row clears the labels.
engine::Vec2 tableRootPosition() {
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    if (view) {
        engine::Size frame = view->getFrameSize();
        if (frame.width > 0 && frame.height / frame.width > 1.8f) return {360, 580};
    }
    return {360, 600};
}

}  // namespace

bool KVGameScene::init() {
    if (!PXBaseScene::init()) return false;

    if (auto background = engine::Sprite::create("load_background.png")) {
        background->setPosition(360, 640);
        addChild(std::move(background), -1);
    }
    addEffectPhaohoa(this, {120, 940}, true);
    addEffectPhaohoa(this, {610, 970}, true);
    addEffectPhaohoa(this, {340, 1000}, true);

    mTableRoot = addChild(engine::Node::create());
    mTableRoot->setContentSize({720, 1280});
    mTableRoot->setAnchorPoint({0.5f, 0.5f});
    mTableRoot->setPosition(tableRootPosition());
    Common::getInstance().autoScaleNode(mTableRoot);

    addEffectLight(mTableRoot, std::vector<engine::Vec2>{{160, 800}, {360, 500}, {540, 50}});
    addEffectLight(mTableRoot, std::vector<engine::Vec2>{{540, 900}, {360, 400}, {180, 90}});

    buildTable();
    for (KVPile* pile : tablePiles()) pile->setRules(pileRules());
    initMenu();
    buildMarkers();

    mWinPicture = mTableRoot->addChild(engine::Sprite::create("game_win.png"), kFrameZOrder);
    mWinPicture->setPosition(360, 640);
    mWinPicture->setVisible(false);

    auto makeLabel = [this](const char* text, engine::Vec2 pos) {
        engine::Label* label = mTableRoot->addChild(
            engine::Label::createWithTTF(text, "fonts/architep.ttf", 34), kFrameZOrder);
        label->setPosition(pos);
        return label;
    };
    mScoreLabel = makeLabel("Score : 000", {120, 1140});
    mTimeLabel = makeLabel("Time : 00:00", {360, 1140});
    mMoveLabel = makeLabel("Moves : 000", {600, 1140});

    auto listener = std::make_unique<engine::TouchListener>();
    listener->swallowTouches = false;
    listener->onBegan = [this](const engine::Touch& touch) {
        // A touch that stops the assistant's work (a finish under way) plays nothing.
        if (mAssistant && mAssistant->touchBegan()) return false;
        return onTouchBegan(touch);
    };
    // The cards under a moving finger are marked lifted, so a host that draws what moves in
    // layers of its own leaves the rest of the table still; dropped, they are table again.
    listener->onMoved = [this](const engine::Touch& touch) {
        onTouchMoved(touch);
        for (KVCard* card : mVecTouchCards) card->setLifted(true);
    };
    listener->onEnded = [this](const engine::Touch& touch) {
        onTouchEnded(touch);
        for (KVCard* card : mVec52Cards) card->setLifted(false);
    };
    // A cancelled touch must still let the game put lifted cards back.
    listener->onCancelled = [this](const engine::Touch& touch) {
        onTouchCancelled(touch);
        for (KVCard* card : mVec52Cards) card->setLifted(false);
    };
    addTouchListener(std::move(listener));

    onReset();
    doLoadData();
    return true;
}

void KVGameScene::initMenu() {
    struct Entry {
        const char* text;
        engine::Vec2 pos;
        uint8_t opacity;
        std::function<void()> action;
        engine::Button** slot;
        FrameButton role;
    };
    Entry entries[] = {
        {"Undo", {650, 50}, 150, [this] { onUndo(); }, &mButtonUndo, FrameButton::Undo},
        {"Hint", {550, 50}, 150, [this] { callbackButtonHint(); }, &mButtonHint, FrameButton::Hint},
        {"Random Deal",
         {210, 50},
         255,
         [this] { dealByButton(GameStatistics::DealKind::Random); },
         nullptr,
         FrameButton::RandomDeal},
        {"Winning Deal",
         {405, 50},
         255,
         [this] { dealByButton(GameStatistics::DealKind::Winning); },
         nullptr,
         FrameButton::WinningDeal},
        {"Back",
         {60, 50},
         255,
         [this] {
             doSaveData();
             switchToMainMenu();
         },
         nullptr,
         FrameButton::Back},
    };
    for (Entry& entry : entries) {
        auto button = createMenuWithCallback(entry.text, std::move(entry.action), false);
        if (!button) continue;
        engine::Button* raw = addChild(std::move(button));
        raw->setPosition(entry.pos);
        raw->setOpacity(entry.opacity);
        if (entry.slot) *entry.slot = raw;
        mFrameButtons[size_t(entry.role)] = raw;
        mButtonRowTop = std::max(mButtonRowTop, raw->getBoundingBox().getMaxY());
    }
}

bool KVGameScene::pressButton(FrameButton button) {
    if (size_t(button) >= std::size(mFrameButtons)) return false;  // not a game screen's
    engine::Button* target = mFrameButtons[size_t(button)];
    if (!target) return false;
    target->press();
    return true;
}

void KVGameScene::cardLookChanged() {
    for (KVCard* card : mVec52Cards) card->refreshFace();
    if (mHintGhost) mHintGhost->refreshFace();
}

void KVGameScene::sortCardsByZorder() {
    std::stable_sort(mVec52Cards.begin(), mVec52Cards.end(), [](KVCard* a, KVCard* b) {
        return a->getKVDefautlZOrder() > b->getKVDefautlZOrder();
    });
}

void KVGameScene::onTouchMoved(const engine::Touch& touch) {
    const engine::Vec2 d = touch.getDelta();
    const engine::Vec2 step(d.x / mTableRoot->getScaleX(), d.y / mTableRoot->getScaleY());
    for (KVCard* card : mVecTouchCards) card->setPosition(card->getPosition() + step);
}

void KVGameScene::onTouchCancelled(const engine::Touch&) {
    // The platform took the finger away: lifted cards go home as after a refused drop.
    restoreTouchCards(0.25f);
    mVecTouchCards.clear();
}

void KVGameScene::restoreTouchCards(float duration) {
    for (KVCard* card : mVecTouchCards) card->runEffectRestoreCardForMe(duration);
}

float KVGameScene::tableX(engine::Vec2 scenePoint) const {
    if (!mTableRoot) return scenePoint.x;
    return mTableRoot->convertToNodeSpace(scenePoint).x;
}

bool KVGameScene::tableNodeContains(const engine::Node* node, engine::Vec2 scenePoint) const {
    if (!node || !mTableRoot) return false;
    return node->getBoundingBox().containsPoint(mTableRoot->convertToNodeSpace(scenePoint));
}

engine::Vec2 KVGameScene::parkedCardPos() const {
    const engine::Vec2 above(360, kVisibleTop + kCardHeight);
    // The table is squashed on tall screens, never stretched, so a card parked here shows at
    // most its own height in scene units and stays clear of the top edge.
    if (!mTableRoot) return above;
    return mTableRoot->convertToNodeSpace(above);
}

float KVGameScene::columnLowestY(float cardScale) const {
    // A hair of clearance, so float rounding never lets a card's edge touch the buttons.
    const float halfCard = kCardHeight * cardScale / 2 + 1;
    if (!mTableRoot) return mButtonRowTop + halfCard;
    return mTableRoot->convertToNodeSpace(engine::Vec2(360, mButtonRowTop)).y + halfCard;
}

namespace {

std::vector<float> restingYs(const std::vector<KVCard*>& column) {
    std::vector<float> out;
    for (const KVCard* card : column) out.push_back(card->getKVDefautlPos().y);
    return out;
}

std::vector<bool> faces(const std::vector<KVCard*>& column) {
    std::vector<bool> out;
    for (const KVCard* card : column) {
        out.push_back(card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN);
    }
    return out;
}

}  // namespace

void KVGameScene::fitColumn(const std::vector<KVCard*>& column, const ColumnFan& fan,
                            bool animate) {
    if (column.empty()) return;
    const std::vector<float> ys = ColumnLayout::fit(
        restingYs(column), faces(column), fan, columnLowestY(column.front()->getDefaultScale()));
    for (size_t i = 0; i < column.size() && i < ys.size(); ++i) {
        KVCard* card = column[i];
        card->moveHome({card->getKVDefautlPos().x, ys[i]}, animate);
    }
}

float KVGameScene::landingY(const std::vector<KVCard*>& column, const ColumnFan& fan,
                            float naturalY, size_t added) const {
    std::vector<float> ys = restingYs(column);
    std::vector<bool> up = faces(column);
    const size_t first = ys.size();
    for (size_t k = 0; k < std::max<size_t>(added, 1); ++k) {
        ys.push_back(naturalY - float(k) * fan.faceUpGap);
        up.push_back(true);
    }
    const float scale = column.empty() ? 1.0f : column.front()->getDefaultScale();
    return ColumnLayout::fit(ys, up, fan, columnLowestY(scale))[first];
}
