#include "klondike/SolitaireScene.h"
#include "table/CardRules.h"

namespace {

// Lowest point a drop may count as a column drop; above it lie the foundations and stock.
constexpr float kColumnDropMaxY = 940;

}  // namespace

int SolitaireScene::dropColumn(engine::Vec2 point) const {
    // Above the line lie the foundations and the stock.
    return point.y < kColumnDropMaxY ? columnUnder(point, mColWidth) : -1;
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

bool SolitaireScene::smartFindGoalsPos(const CardList& cards) {
    if (cards.empty()) return false;
    // A single card prefers a foundation; a run of two or more only ever goes to a column.
    const int g = checkInsertCardsGoals(cards.front());
    if (g >= 0 && cards.size() == 1) {
        placeCards(cards, mVecGoals[g]);
        return true;
    }
    const int c = checkInsert7CardsView(cards.front());
    if (c < 0) {
        restoreTouchCards(0.1f);
        return false;
    }
    placeCards(cards, mVec7Cols[c]);
    return true;
}
