#include <algorithm>

#include "engine/Button.h"
#include "engine/Sprite.h"
#include "klondike/SolitaireScene.h"

namespace {

constexpr int kHintGhostZOrder = 444;

}  // namespace

engine::Vec2 SolitaireScene::columnPos(int column, float y) const {
    return {mColWidth * (float(column) + 0.5f), y};
}

engine::Vec2 SolitaireScene::foundationPos(int foundation) const {
    return columnPos(foundation, mTopRowY);
}

engine::Vec2 SolitaireScene::stockPos() const { return columnPos(6, mTopRowY); }

engine::Vec2 SolitaireScene::wasteSlotPos(int slot) const {
    return columnPos(slot + 4, mWasteRowY);
}

void SolitaireScene::buildTable() {
    for (int index = 1; index <= 52; ++index) {
        auto made = KVCard::create();
        if (!made) continue;
        made->setIndexHidden(index);
        made->setScale(made->getDefaultScale());
        mVec52Cards.push_back(mTableRoot->addChild(std::move(made)));
    }
    mVec7Cols.assign(kColumnCount, {});
    mVecGoals.assign(kFoundationCount, {});

    if (auto ghost = KVCard::create()) {
        ghost->setIndexHidden(1);
        ghost->setScale(ghost->getDefaultScale());
        ghost->setOpacity(200);
        ghost->setVisible(false);
        mHintGhost = mTableRoot->addChild(std::move(ghost), kHintGhostZOrder);
    }
    mActionHolder = mTableRoot->addChild(engine::Node::create());
    mActionHolder->setVisible(false);
}

void SolitaireScene::buildMarkers() {
    for (int f = 0; f < kFoundationCount; ++f) {
        auto made = engine::Sprite::create("cards_new/pokerEat.png");
        if (!made) continue;
        engine::Sprite* marker = mTableRoot->addChild(std::move(made));
        marker->setScale(0.85f);
        marker->setPosition(foundationPos(f));
        mVecGoalsBg.push_back(marker);
    }
}

void SolitaireScene::onReset() {
    for (KVCard* card : mVec52Cards) {
        card->stopAllActions();
        card->setPosition(parkedCardPos());
        card->resetFlipCArd();
        card->hiden();
        card->setCARD_STATE(KVCard::STATE_NONE);
        card->setCOL(-1);
        card->setRotation(0);
        // A celebration cut short leaves its tint behind.
        card->setColor(engine::Color3B::white());
    }
    for (CardList& column : mVec7Cols) column.clear();
    for (CardList& foundation : mVecGoals) foundation.clear();
    mVecViewHiden.clear();
    mVecTouchCards.clear();
    mVecUndo.clear();
    mVecViewShow.clear();
    // Buttons dimmed, hint loop and pending win check cancelled, ghost and banner hidden,
    // counters and timer back to zero, no game in progress.
    resetFrame();
}

KVCard* SolitaireScene::findCardByIndex(int index) const {
    return KVUndo::findCardByIndex(mVec52Cards, index);
}

int SolitaireScene::columnOf(const KVCard* card) const {
    for (int c = 0; c < int(mVec7Cols.size()); ++c) {
        const CardList& column = mVec7Cols[c];
        if (std::find(column.begin(), column.end(), card) != column.end()) return c;
    }
    return -1;
}
