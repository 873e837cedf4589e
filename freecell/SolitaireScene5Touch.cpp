// Touch handling and the move rules: picking up a run, dragging it, dropping it on a column,
// a foundation or the first empty free cell, and taking a foundation card back.
#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "freecell/SolitaireScene5.h"
#include "table/CardRules.h"

using engine::Vec2;

namespace {
constexpr float kTapDistance = 15;
}  // namespace

bool SolitaireScene5::checkInsert7CardsViewByIndex(KVCard* card, int col) const {
    if (!card || col < 0 || col >= kColumnCount) return false;
    return CardRules::columnTakes(CardRules::kFreeCellColumns, topRuleIndex(mVec7Cols[col]),
                                  ruleIndex(card));
}

int SolitaireScene5::checkInsert7CardsView(KVCard* card) const {
    for (int c = 0; c < kColumnCount; ++c)
        if (checkInsert7CardsViewByIndex(card, c)) return c;
    return -1;
}

bool SolitaireScene5::checkInsertCardsGoalsByIndex(KVCard* card, int f) const {
    if (!card || f < 0 || f >= kFoundationCount) return false;
    return CardRules::foundationTakes(topRuleIndex(mVecGoals[f]), ruleIndex(card));
}

int SolitaireScene5::checkInsertCardsGoals(KVCard* card) const {
    for (int f = 0; f < kFoundationCount; ++f)
        if (checkInsertCardsGoalsByIndex(card, f)) return f;
    return -1;
}

bool SolitaireScene5::onTouchBegan(const engine::Touch& touch) {
    const Vec2 point = touch.getLocation();
    KVCard* hit = nullptr;
    for (KVCard* card : mVec52Cards) {
        if (card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN && isMovable(card) &&
            card->hitTest(point)) {
            hit = card;
            break;
        }
    }
    mVecTouchCards.clear();
    if (!hit) {
        processTouch4CardGoals(point);
        processTouchCardView(point);
        return false;
    }
    const int col = columnOf(hit);
    if (col >= 0) {
        const auto& column = mVec7Cols[col];
        auto it = std::find(column.begin(), column.end(), hit);
        mVecTouchCards.assign(it, column.end());
        for (KVCard* card : mVecTouchCards) card->setLocalZOrder(card->getKVDefautlZOrder() + 100);
    }
    return true;
}

bool SolitaireScene5::markerContains(const engine::Sprite* marker, Vec2 point) const {
    return tableNodeContains(marker, point);
}

void SolitaireScene5::onTouchEnded(const engine::Touch& touch) {
    if (!mVecTouchCards.empty()) {
        const std::vector<KVCard*> group = mVecTouchCards;
        if (touch.getLocation().distance(touch.getStartLocation()) < kTapDistance)
            smartFindGoalsPos(group);
        else
            doFindGoadsPos(group, touch.getLocation());
    }
    mVecTouchCards.clear();
}

void SolitaireScene5::doFindGoadsPos(const std::vector<KVCard*>& cards, Vec2 point) {
    if (cards.empty()) return;
    // The column under the finger, in the table's space; the top row line stays in the scene's.
    const int col = static_cast<int>(std::floor(tableX(point) / mColWidth));
    if (point.y <= mColTopY && col >= 0 && col < kColumnCount) {
        if (checkInsert7CardsViewByIndex(cards.front(), col))
            moveCardsToColumn(cards, col);
        else
            restoreTouchCards(0.25f);
        return;
    }
    if (cards.size() == 1) {
        KVCard* card = cards.front();
        for (int f = 0; f < kFoundationCount; ++f) {
            if (markerContains(mVecGoalsBg[f], point) && checkInsertCardsGoalsByIndex(card, f)) {
                moveCardToGoal(card, f);
                return;
            }
        }
        for (int s = 0; s < kFreeCellCount; ++s) {
            if (markerContains(mVecCellsBg[s], point) &&
                s == static_cast<int>(mVecViewShow.size())) {
                moveCardToCell(card, 11);
                return;
            }
        }
    }
    restoreTouchCards(0.25f);
}

bool SolitaireScene5::removeCardsTouch(const std::vector<KVCard*>& cards, KVUndoGroup& records) {
    return takeOffItsColumn(cards, records);
}

void SolitaireScene5::moveCardsToColumn(const std::vector<KVCard*>& cards, int col) {
    KVUndoGroup records;
    const int fromState = cards.front()->getCARD_STATE();
    const bool flipped = removeCardsTouch(cards, records);
    for (KVCard* card : cards) moveCard(card, mVec7Cols[col], &records);
    pushbackUndo(records);
    sortCardsByZorder();
    scoreMove(fromState, KVCard::STATE_COLUMN_OPEN, flipped, cards.size());
}

void SolitaireScene5::moveCardToGoal(KVCard* card, int f) {
    KVUndoGroup records;
    const int fromState = card->getCARD_STATE();
    removeCardsTouch({card}, records);
    moveCard(card, mVecGoals[f], &records);
    pushbackUndo(records);
    sortCardsByZorder();
    scoreMove(fromState, KVCard::STATE_FOUNDATION, false, 1);
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
}

void SolitaireScene5::moveCardToCell(KVCard* card, int zOrder) {
    KVUndoGroup records;
    removeCardsTouch({card}, records);
    moveCard(card, mVecViewShow, &records, {.z = zOrder});
    sortCardsByZorder();
    pushbackUndo(records);
}

void SolitaireScene5::scoreMove(int fromState, int toState, bool uncovered, size_t cards) {
    // A card laid on a foundation earns 5 points; cards laid on a column earn 5 each when
    // they come from a free cell or uncover a card; a free cell earns nothing.
    size_t scored = 0;
    if (toState == KVCard::STATE_FOUNDATION)
        scored = 1;
    else if (toState == KVCard::STATE_COLUMN_OPEN &&
             (fromState == KVCard::STATE_WASTE ||
              (uncovered && fromState != KVCard::STATE_FOUNDATION)))
        scored = cards;
    for (size_t i = 0; i < scored; ++i) addScore();
}

void SolitaireScene5::processTouch4CardGoals(Vec2 point) {
    for (int f = 0; f < kFoundationCount; ++f) {
        if (markerContains(mVecGoalsBg[f], point) && !mVecGoals[f].empty()) {
            processTouch4CardGoals(mVecGoals[f].back());
            return;
        }
    }
}

void SolitaireScene5::processTouch4CardGoals(KVCard* card) {
    const int col = checkInsert7CardsView(card);
    if (col >= 0) playFoundationCardTo(card, mVec7Cols[col]);
}
