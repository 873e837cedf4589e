#include "klondike/SolitaireScene.h"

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
