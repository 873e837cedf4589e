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
constexpr float kRowStep = 44;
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

void SolitaireScene5::onTouchMoved(const engine::Touch& touch) {
    const Vec2 delta = touch.getDelta();
    const Vec2 step(delta.x / mTableRoot->getScaleX(), delta.y / mTableRoot->getScaleY());
    for (KVCard* card : mVecTouchCards) card->setPosition(card->getPosition() + step);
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

void SolitaireScene5::onTouchCancelled(const engine::Touch&) {
    // A lost finger must not leave a run hanging in mid-table.
    restoreTouchCards(0.25f);
    mVecTouchCards.clear();
}

void SolitaireScene5::restoreTouchCards(float duration) {
    for (KVCard* card : mVecTouchCards) card->runEffectRestoreCardForMe(duration);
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
    if (cards.empty()) return false;
    const int col = columnOf(cards.back());
    if (col < 0) return false;
    auto& column = mVec7Cols[col];
    for (KVCard* card : cards) {
        auto it = std::find(column.begin(), column.end(), card);
        if (it != column.end()) column.erase(it);
    }
    if (column.empty()) return false;
    KVCard* top = column.back();
    if (!top->IsOpen()) {
        top->runEffectFlipCard();
        records.push_back({KVCard::STATE_COLUMN_CLOSED, KVCard::STATE_COLUMN_OPEN, col, col, top});
        top->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        runEffectGoals(top->getKVDefautlPos(), top->getKindCard());
        return true;
    }
    if (top->getEnableShadown()) updateColorCards(column);
    return false;
}

void SolitaireScene5::moveCardsToColumn(const std::vector<KVCard*>& cards, int col) {
    KVUndoGroup records;
    const int fromState = cards.front()->getCARD_STATE();
    const bool flipped = removeCardsTouch(cards, records);
    auto& column = mVec7Cols[col];
    float y = mColTopY + kRowStep;
    int z = 10;
    if (!column.empty()) {
        y = column.back()->getKVDefautlPos().y;
        z = column.back()->getKVDefautlZOrder();
    }
    for (KVCard* card : cards) {
        y -= kRowStep;
        z += 1;
        card->setKVDefautlPos(Vec2(columnPos(col, 0).x, y));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
        records.push_back(
            {card->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN, card->getCOL(), col, card});
        card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        card->setCOL(col);
        column.push_back(card);
    }
    pushbackUndo(records);
    sortCardsByZorder();
    if (fromState == KVCard::STATE_WASTE || flipped)
        for (size_t i = 0; i < cards.size(); ++i) addScore();
}

void SolitaireScene5::moveCardToGoal(KVCard* card, int f) {
    KVUndoGroup records;
    removeCardsTouch({card}, records);
    auto& goal = mVecGoals[f];
    const int z = 10 + static_cast<int>(goal.size());
    card->setKVDefautlPos(foundationPos(f));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
    records.push_back({card->getCARD_STATE(), KVCard::STATE_FOUNDATION, card->getCOL(), f, card});
    card->setCARD_STATE(KVCard::STATE_FOUNDATION);
    card->setCOL(f);
    goal.push_back(card);
    pushbackUndo(records);
    sortCardsByZorder();
    addScore();
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
}

void SolitaireScene5::moveCardToCell(KVCard* card, int zOrder) {
    KVUndoGroup records;
    removeCardsTouch({card}, records);
    const int slot = static_cast<int>(mVecViewShow.size());
    card->setKVDefautlPos(cellPos(slot));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                               zOrder);
    mVecViewShow.push_back(card);
    records.push_back({card->getCARD_STATE(), KVCard::STATE_WASTE, card->getCOL(), slot, card});
    card->setCARD_STATE(KVCard::STATE_WASTE);
    card->setCOL(slot);
    sortCardsByZorder();
    pushbackUndo(records);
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
    if (col < 0) return;
    auto& column = mVec7Cols[col];
    float y = mColTopY;
    int z = 10;
    if (!column.empty()) {
        y = column.back()->getKVDefautlPos().y - kRowStep;
        z = column.back()->getKVDefautlZOrder() + 1;
    }
    for (auto& goal : mVecGoals)
        goal.erase(std::remove(goal.begin(), goal.end(), card), goal.end());
    card->setKVDefautlPos(Vec2(columnPos(col, 0).x, y));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
    KVUndoGroup records{
        {card->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN, card->getCOL(), col, card}};
    card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
    card->setCOL(col);
    column.push_back(card);
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
    sortCardsByZorder();
    pushbackUndo(records);
}
