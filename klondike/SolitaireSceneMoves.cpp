#include <algorithm>
#include <cmath>

#include "klondike/SolitaireScene.h"
#include "engine/Sprite.h"
#include "table/CardRules.h"

namespace {

// Lowest point a drop may count as a column drop; above it lie the foundations and stock.
constexpr float kColumnDropMaxY = 940;
constexpr float kFaceUpStep = 44;

}  // namespace

bool SolitaireScene::checkInsert7CardsViewByIndex(const KVCard* card, int column) const {
    if (!card || column < 0 || column >= kColumnCount) return false;
    return CardRules::columnTakes(CardRules::kKlondikeColumns, topRuleIndex(mVec7Cols[column]),
                                  ruleIndex(card));
}

int SolitaireScene::checkInsert7CardsView(const KVCard* card) const {
    for (int n = 0; n < kColumnCount; ++n) {
        if (checkInsert7CardsViewByIndex(card, n)) return n;
    }
    return -1;
}

bool SolitaireScene::checkInsertCardsGoalsByIndex(const KVCard* card, int foundation) const {
    if (!card || foundation < 0 || foundation >= kFoundationCount) return false;
    return CardRules::foundationTakes(topRuleIndex(mVecGoals[foundation]), ruleIndex(card));
}

int SolitaireScene::checkInsertCardsGoals(const KVCard* card) const {
    for (int n = 0; n < kFoundationCount; ++n) {
        if (checkInsertCardsGoalsByIndex(card, n)) return n;
    }
    return -1;
}

bool SolitaireScene::markerContains(int foundation, engine::Vec2 point) const {
    if (foundation < 0 || foundation >= int(mVecGoalsBg.size())) return false;
    return tableNodeContains(mVecGoalsBg[foundation], point);
}

void SolitaireScene::doFindGoadsPos(CardList cards, engine::Vec2 point) {
    if (cards.empty()) return;
    // The column under the finger, in the table's space; the foundation row line stays in
    // the scene's.
    const int n = int(std::floor(tableX(point) / mColWidth));
    if (point.y < kColumnDropMaxY && n >= 0 && n < kColumnCount) {
        if (checkInsert7CardsViewByIndex(cards.front(), n)) {
            placeRunOnColumn(cards, n);
            return;
        }
    } else if (cards.size() == 1) {
        for (int f = 0; f < kFoundationCount; ++f) {
            if (markerContains(f, point) && checkInsertCardsGoalsByIndex(cards.front(), f)) {
                placeCardOnFoundation(cards.front(), f);
                return;
            }
        }
    }
    for (KVCard* card : cards) card->runEffectRestoreCardForMe(0.25f);
}

bool SolitaireScene::removeCardsTouch(CardList cards, KVUndoGroup& group) {
    if (cards.empty()) return false;
    for (int c = 0; c < kColumnCount; ++c) {
        CardList& column = mVec7Cols[c];
        if (std::find(column.begin(), column.end(), cards.back()) == column.end()) continue;
        for (KVCard* card : cards) {
            auto it = std::find(column.begin(), column.end(), card);
            if (it != column.end()) column.erase(it);
        }
        if (!column.empty() && !column.back()->IsOpen()) {
            KVCard* uncovered = column.back();
            uncovered->runEffectFlipCard();
            group.push_back(
                {KVCard::STATE_COLUMN_CLOSED, KVCard::STATE_COLUMN_OPEN, c, c, uncovered});
            uncovered->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
            runEffectGoals(uncovered->getKVDefautlPos(), uncovered->getKindCard());
            return true;
        }
    }
    return false;
}

void SolitaireScene::placeRunOnColumn(const CardList& run, int column) {
    if (run.empty()) return;
    CardList& target = mVec7Cols[column];
    float y = mColTopY + kFaceUpStep;
    int z = 10;
    if (!target.empty()) {
        y = target.back()->getKVDefautlPos().y;
        z = target.back()->getKVDefautlZOrder();
    }
    KVUndoGroup group;
    const bool uncovered = removeCardsTouch(run, group);
    const KVCard::CARD_STATE origin = run.front()->getCARD_STATE();
    for (KVCard* card : run) {
        z += 1;
        y -= kFaceUpStep;
        card->setKVDefautlPos(columnPos(column, y));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
        group.push_back(
            {card->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN, card->getCOL(), column, card});
        card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        card->setCOL(column);
        target.push_back(card);
    }
    pushbackUndo(group);
    sortCardsByZorder();
    if (origin == KVCard::STATE_WASTE || uncovered) {
        for (size_t i = 0; i < run.size(); ++i) addScore();
    }
}

void SolitaireScene::placeCardOnFoundation(KVCard* card, int foundation) {
    CardList& target = mVecGoals[foundation];
    const int z = 10 + int(target.size());
    KVUndoGroup group;
    removeCardsTouch({card}, group);
    card->setKVDefautlPos(foundationPos(foundation));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
    group.push_back(
        {card->getCARD_STATE(), KVCard::STATE_FOUNDATION, card->getCOL(), foundation, card});
    card->setCARD_STATE(KVCard::STATE_FOUNDATION);
    card->setCOL(foundation);
    target.push_back(card);
    sortCardsByZorder();
    pushbackUndo(group);
    addScore();
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
}
