#include <algorithm>

#include "spider/SpiderScene.h"

#include "table/CardRules.h"
#include "table/PileText.h"

#include "engine/Node.h"
#include "engine/Sprite.h"

SpiderScene::SpiderScene(const SpiderVariant& variant) : mVariant(variant) {
    if (mVariant.singleSuit) {
        mSuit = mVariant.suits[0];
    } else {
        mVecSuits.assign(mVariant.suits.begin(), mVariant.suits.end());
    }
    mVecViewHiden.resize(kStockPileCount);
    mVec7Cols.resize(kColumnCount);
    mVecGoals.resize(kGoalCount);
}

int SpiderScene::suitOfEntry(int entry) const {
    return mVariant.singleSuit ? mSuit : mVecSuits[entry];
}

void SpiderScene::buildTable() {
    for (int entry = 0; entry < 8; ++entry) {
        const int suit = suitOfEntry(entry);
        for (int rank = 1; rank <= 13; ++rank) {
            auto card = KVCard::create();
            if (!card) continue;
            card->setDefaultScale(0.65f);
            card->setIndexHidden((suit - 1) * 13 + rank);
            card->setScale(card->getDefaultScale());
            mVec52Cards.push_back(mTableRoot->addChild(std::move(card)));
        }
    }
    for (auto& pile : mVec7Cols) pile.clear();
    for (auto& pile : mVecGoals) pile.clear();
    for (auto& pile : mVecViewHiden) pile.clear();

    auto ghost = KVCard::create();
    if (ghost) {
        ghost->setDefaultScale(0.65f);
        ghost->setIndexHidden(1);
        ghost->setScale(0.65f);
        ghost->setOpacity(200);
        mHintGhost = mTableRoot->addChild(std::move(ghost), 444);
        mHintGhost->setVisible(false);
    }
    auto holder = engine::Node::create();
    mActionHolder = mTableRoot->addChild(std::move(holder));
    mActionHolder->setVisible(false);
}

ColumnFan SpiderScene::columnFan() const {
    return {mColTopY, 17.5f, 35, ColumnLayout::kReadableIndexHeight * 0.65f};
}

void SpiderScene::fitColumns(bool animate) {
    for (const Pile& column : mVec7Cols) fitColumn(column, columnFan(), animate);
}

void SpiderScene::onReset() {
    for (KVCard* card : mVec52Cards) {
        card->stopAllActions();
        card->setPosition(parkedCardPos());
        card->resetFlipCArd();
        card->ennableShadown(false);
        card->hiden();
        card->setCARD_STATE(KVCard::STATE_NONE);
        card->setCOL(-1);
        card->setRotation(0);
        card->setScale(card->getDefaultScale());
        // A celebration tints the cards and fades the tint out; a deal during the fade
        // must not leave them grey.
        card->setColor(engine::Color3B::white());
    }
    for (auto& pile : mVec7Cols) pile.clear();
    for (auto& pile : mVecGoals) pile.clear();
    for (auto& pile : mVecViewHiden) pile.clear();
    mVecTouchCards.clear();
    mVecUndo.clear();

    // Buttons to 150, hint and banner hidden, time 00:00, score and moves 0, timer off, not
    // playing.
    resetFrame();

    mLastTapCard = nullptr;
    mVecTriedCols.clear();
    mVecCardPool = mVec52Cards;
}

KVCard* SpiderScene::findCardByIndex(int index) { return PileText::takeCard(mVecCardPool, index); }

int SpiderScene::GetIndexOfEmptyGoals() const {
    for (int f = 0; f < kGoalCount; ++f) {
        if (mVecGoals[f].empty()) return f;
    }
    return -1;
}

bool SpiderScene::isMovable(const KVCard* card) const {
    if (!card || card->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN) return false;
    const int c = columnOf(card);
    return c >= 0 && inMovableRun(card, mVec7Cols[c], CardRules::kSpiderColumns.joining);
}

int SpiderScene::columnOf(const KVCard* card) const {
    for (int c = 0; c < kColumnCount; ++c) {
        const Pile& col = mVec7Cols[c];
        if (std::find(col.begin(), col.end(), card) != col.end()) return c;
    }
    return -1;
}

void SpiderScene::updateColorCards(const Pile& column) {
    // Only ranks count: a descending sequence of mixed suits still moves as one.
    shadeMovableRun(column, CardRules::kSpiderColumns.joining);
}

void SpiderScene::updateColorCardsAtCol(int c) {
    if (c < 0 || c >= kColumnCount) return;
    updateColorCards(Pile(mVec7Cols[c]));
}

void SpiderScene::afterUndoGroup() {
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}
