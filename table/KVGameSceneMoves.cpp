// The player's moves, the same for every game: picking a run up, the drop, the foundation
// take-back, and the one recorded placement. Each game keeps its own tap order
// (smartFindGoalsPos), its taps on the stock, waste or free cells (processTouchCardView) and
// its score (scoreMove); which card may go where the piles answer from the game's rules.
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "table/KVGameScene.h"

namespace {

// A touch that travels less than this is a tap and lets the game choose the place.
constexpr float kTapDistance = 15;
// Picked-up cards are drawn this far above their home z-order.
constexpr int kDragZLift = 100;

}  // namespace

bool KVGameScene::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = touch.getLocation();
    mVecTouchCards.clear();
    // mVec52Cards is sorted highest home z-order first, so the card drawn on top wins.
    for (KVCard* card : mVec52Cards) {
        if (card->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN || !card->hitTest(point)) continue;
        const int c = columnOf(card);
        if (c < 0) continue;
        const KVPile& column = mVec7Cols[size_t(c)];
        const int at = column.position(card);
        if (!column.canLift(size_t(at))) continue;
        for (size_t i = size_t(at); i < column.size(); ++i) {
            mVecTouchCards.push_back(column[i]);
            column[i]->setLocalZOrder(column[i]->getKVDefautlZOrder() + kDragZLift);
        }
        return true;
    }
    processTouch4CardGoals(point);
    processTouchCardView(point);
    return false;
}

void KVGameScene::onTouchEnded(const engine::Touch& touch) {
    if (!mVecTouchCards.empty()) {
        const std::vector<KVCard*> cards = mVecTouchCards;
        if (touch.getLocation().distance(touch.getStartLocation()) >= kTapDistance)
            doFindGoadsPos(cards, touch.getLocation());
        else
            smartFindGoalsPos(cards);
    }
    mVecTouchCards.clear();
}

int KVGameScene::columnOf(const KVCard* card) const {
    for (const KVPile& column : mVec7Cols)
        if (column.contains(card)) return column.getIndex();
    return -1;
}

int KVGameScene::columnUnder(engine::Vec2 point, float columnWidth) const {
    // In the table's space: screens wider than the design squeeze the table sideways.
    const int n = int(std::floor(tableX(point) / columnWidth));
    return n >= 0 && n < int(mVec7Cols.size()) ? n : -1;
}

std::vector<KVGameScene::DropPlace> KVGameScene::dropPlaces() {
    std::vector<DropPlace> places;
    for (size_t f = 0; f < mVecGoals.size() && f < mVecGoalsBg.size(); ++f)
        places.push_back({mVecGoalsBg[f], &mVecGoals[f]});
    return places;
}

void KVGameScene::doFindGoadsPos(const std::vector<KVCard*>& cards, engine::Vec2 point) {
    if (cards.empty()) return;
    const int n = dropColumn(point);
    if (n >= 0) {
        if (checkInsert7CardsViewByIndex(cards.front(), n))
            placeCards(cards, mVec7Cols[size_t(n)]);
        else
            restoreTouchCards(0.25f);
        return;
    }
    for (const DropPlace& place : dropPlaces()) {
        if (!tableNodeContains(place.marker, point) || !place.pile->accepts(cards)) continue;
        if (place.slot >= 0 && size_t(place.slot) != place.pile->size()) continue;
        placeCards(cards, *place.pile, {.z = place.z});
        return;
    }
    restoreTouchCards(0.25f);
}

bool KVGameScene::checkInsert7CardsViewByIndex(const KVCard* card, int column) const {
    if (!card || column < 0 || column >= int(mVec7Cols.size())) return false;
    return mVec7Cols[size_t(column)].accepts(card);
}

int KVGameScene::checkInsert7CardsView(const KVCard* card) const {
    for (int n = 0; n < int(mVec7Cols.size()); ++n)
        if (checkInsert7CardsViewByIndex(card, n)) return n;
    return -1;
}

bool KVGameScene::checkInsertCardsGoalsByIndex(const KVCard* card, int foundation) const {
    if (!card || foundation < 0 || foundation >= int(mVecGoals.size())) return false;
    return mVecGoals[size_t(foundation)].accepts(card);
}

int KVGameScene::checkInsertCardsGoals(const KVCard* card) const {
    for (int f = 0; f < int(mVecGoals.size()); ++f)
        if (checkInsertCardsGoalsByIndex(card, f)) return f;
    return -1;
}

void KVGameScene::processTouch4CardGoals(engine::Vec2 point) {
    for (size_t f = 0; f < mVecGoals.size() && f < mVecGoalsBg.size(); ++f) {
        const KVPile& goal = mVecGoals[f];
        if (tableNodeContains(mVecGoalsBg[f], point) && goal.canLift(goal.size() - 1)) {
            processTouch4CardGoals(goal.back());
            return;
        }
    }
}

void KVGameScene::processTouch4CardGoals(KVCard* card) {
    const int n = checkInsert7CardsView(card);
    if (n >= 0) playFoundationCardTo(card, mVec7Cols[size_t(n)]);
}

bool KVGameScene::removeCardsTouch(const std::vector<KVCard*>& cards, KVUndoGroup& group) {
    return takeOffItsColumn(cards, group);
}

void KVGameScene::placeCards(const std::vector<KVCard*>& cards, KVPile& to, Landing landing) {
    if (cards.empty()) return;
    KVUndoGroup group;
    const int fromState = cards.front()->getCARD_STATE();
    const bool uncovered = removeCardsTouch(cards, group);
    for (KVCard* card : cards) moveCard(card, to, &group, landing);
    pushbackUndo(group);
    sortCardsByZorder();
    scoreMove(fromState, to.stateFor(true), uncovered, cards.size());
    if (to.getRole() == KVPile::Role::Foundation)
        runEffectGoals(cards.front()->getKVDefautlPos(), cards.front()->getKindCard());
}
