/*
 * Builds the piles and cards of a Spider table and answers the questions the other steps ask about
 * them. The constructor fixes each pile's place and z-order, buildTable creates the cards once,
 * and onReset returns them to a common pool before a game is laid. Movability and shading share
 * one joining rule, so a card shaded as movable is one that can be lifted.
 */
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
    using Role = KVPile::Role;
    // A column fans 35 below a face-up card and 17.5 below a face-down one as moves, undo
    // and a saved game lay it; the deals space their cards by kDealGap instead.
    for (int c = 0; c < kColumnCount; ++c) {
        mVec7Cols.emplace_back(Role::Column, c,
                               KVPile::Layout{.base = columnPos(c),
                                              .faceDownGap = kFaceDownGap,
                                              .faceUpGap = kFaceUpGap,
                                              .zBase = 10});
    }
    for (int p = 0; p < kStockPileCount; ++p) {
        // Bases lie 10 apart, so pile 1 starts at 20, above pile 0.
        mVecViewHiden.emplace_back(Role::Stock, p,
                                   KVPile::Layout{.base = stockPos(p), .zBase = 10 * (p + 1)});
    }
    for (int f = 0; f < kGoalCount; ++f) {
        // A run takes 13 z-orders: foundation 0 uses 10 to 22 and foundation 1 starts at 23, so
        // neighbours never overlap.
        mVecGoals.emplace_back(Role::Foundation, f,
                               KVPile::Layout{.base = goalPos(f), .zBase = 13 * f + 10});
    }
}

// The pointers lead into the scene's own containers and hold only while those don't grow.
std::vector<KVPile*> SpiderScene::tablePiles() {
    std::vector<KVPile*> piles;
    for (KVPile& column : mVec7Cols) piles.push_back(&column);
    for (KVPile& goal : mVecGoals) piles.push_back(&goal);
    for (KVPile& stock : mVecViewHiden) piles.push_back(&stock);
    return piles;
}

int SpiderScene::suitOfEntry(int entry) const {
    // mVecSuits stays empty in the 1-suit member, so it must not be indexed there.
    return mVariant.singleSuit ? mSuit : mVecSuits[entry];
}

void SpiderScene::buildTable() {
    // Eight sets of 13 make 104 cards, whatever the suits.
    for (int entry = 0; entry < 8; ++entry) {
        const int suit = suitOfEntry(entry);
        for (int rank = 1; rank <= 13; ++rank) {
            auto card = KVCard::create();
            if (!card) continue;
            card->setDefaultScale(0.65f);
            // The king of hearts (suit 4, rank 13) gets 3 * 13 + 13 = 52.
            card->setIndexHidden((suit - 1) * 13 + rank);
            card->setScale(card->getDefaultScale());
            // The table root owns the card; the vector keeps a plain pointer to it.
            mVec52Cards.push_back(mTableRoot->addChild(std::move(card)));
        }
    }
    for (KVPile& pile : mVec7Cols) pile.clear();
    for (KVPile& pile : mVecGoals) pile.clear();
    for (KVPile& pile : mVecViewHiden) pile.clear();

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
    // An invisible node that carries the delayed win check and the hint loop, apart from any card.
    mActionHolder = mTableRoot->addChild(std::move(holder));
    mActionHolder->setVisible(false);
}

ColumnFan SpiderScene::columnFan() const {
    // The 0.65 is the cards' scale, applied here to the height that must stay readable.
    return {mColTopY, kFaceDownGap, kFaceUpGap, ColumnLayout::kReadableIndexHeight * 0.65f};
}

void SpiderScene::fitColumns(bool animate) {
    for (const KVPile& column : mVec7Cols) fitColumn(column.cards(), columnFan(), animate);
}

void SpiderScene::onReset() {
    parkCards();
    mVecTouchCards.clear();
    mVecUndo.clear();

    // Buttons to 150, hint and banner hidden, time 00:00, score and moves 0, timer off, not
    // playing.
    resetFrame();

    mLastTapCard = nullptr;
    mVecTriedCols.clear();
    // Loading takes cards out of the pool, so it must be full again before the next game is laid.
    mVecCardPool = mVec52Cards;
}

// Takes the card out of the pool, so a second call with the same index gets another copy.
KVCard* SpiderScene::findCardByIndex(int index) { return PileText::takeCard(mVecCardPool, index); }

// The lowest-numbered empty foundation; -1 sends checkWin on to the test for a finished game.
int SpiderScene::GetIndexOfEmptyGoals() const {
    for (int f = 0; f < kGoalCount; ++f) {
        if (mVecGoals[f].empty()) return f;
    }
    return -1;
}

bool SpiderScene::isMovable(const KVCard* card) const {
    // Cards in the stock, on a foundation or face down stop here.
    if (!card || card->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN) return false;
    const int c = columnOf(card);
    return c >= 0 && inMovableRun(card, mVec7Cols[c], CardRules::kSpiderColumns.joining);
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
    // One group can touch every column, as a stock deal does, so all are shaded anew.
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}
