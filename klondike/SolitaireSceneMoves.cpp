#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "klondike/SolitaireScene.h"
#include "table/CardRules.h"

namespace {

// Lowest point a drop may count as a column drop; above it lie the foundations and stock.
constexpr float kColumnDropMaxY = 940;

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
    restoreTouchCards(0.25f);
}

bool SolitaireScene::removeCardsTouch(CardList cards, KVUndoGroup& group) {
    return takeOffItsColumn(cards, group);
}

void SolitaireScene::placeRunOnColumn(const CardList& run, int column) {
    if (run.empty()) return;
    KVUndoGroup group;
    const bool uncovered = removeCardsTouch(run, group);
    const KVCard::CARD_STATE origin = run.front()->getCARD_STATE();
    for (KVCard* card : run) moveCard(card, mVec7Cols[column], &group);
    pushbackUndo(group);
    sortCardsByZorder();
    scoreMove(origin, KVCard::STATE_COLUMN_OPEN, uncovered, run.size());
}

void SolitaireScene::placeCardOnFoundation(KVCard* card, int foundation) {
    KVUndoGroup group;
    removeCardsTouch({card}, group);
    moveCard(card, mVecGoals[foundation], &group);
    sortCardsByZorder();
    pushbackUndo(group);
    scoreMove(KVCard::STATE_COLUMN_OPEN, KVCard::STATE_FOUNDATION, false, 1);
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
}

void SolitaireScene::scoreMove(int fromState, int toState, bool uncovered, size_t cards) {
    // A card laid on a foundation earns 5 points; cards laid on a column earn 5 each when
    // they come from the waste or uncover a card (never from a foundation).
    size_t scored = 0;
    if (toState == KVCard::STATE_FOUNDATION)
        scored = 1;
    else if (fromState == KVCard::STATE_WASTE ||
             (uncovered && fromState != KVCard::STATE_FOUNDATION))
        scored = cards;
    for (size_t i = 0; i < scored; ++i) addScore();
}

bool SolitaireScene::smartFindGoalsPos(CardList cards) {
    if (cards.empty()) return false;
    // A single card prefers a foundation; a run of two or more only ever goes to a column.
    const int g = checkInsertCardsGoals(cards.front());
    if (g >= 0 && cards.size() == 1) {
        placeCardOnFoundation(cards.front(), g);
        return true;
    }
    const int c = checkInsert7CardsView(cards.front());
    if (c < 0) {
        restoreTouchCards(0.1f);
        return false;
    }
    placeRunOnColumn(cards, c);
    return true;
}
