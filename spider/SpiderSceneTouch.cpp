#include <cmath>

#include "spider/SpiderScene.h"

int SpiderScene::dropColumn(engine::Vec2 point) const {
    // Above the line lie the foundations and the stock.
    return point.y < 940 ? columnUnder(point, mColWidth) : -1;
}

bool SpiderScene::smartFindGoalsPos(const Pile& cards) {
    if (cards.empty()) return false;
    const int c = checkInsert7CardsView(cards.front(), false);
    if (c < 0) {
        restoreTouchCards(0.1f);
        return false;
    }
    if (mLastTapCard && mLastTapCard != cards.front()) mVecTriedCols.clear();
    mLastTapCard = cards.front();
    mVecTriedCols.push_back(c);
    placeCards(cards, mVec7Cols[c]);
    return true;
}

void SpiderScene::scoreMove(int fromState, int toState, bool uncovered, size_t cards) {
    // A player move earns 5 points a card when it uncovers a card; a completed run earns 5
    // a card as it goes home.
    const bool scores = toState == KVCard::STATE_FOUNDATION ||
                        (fromState == KVCard::STATE_COLUMN_OPEN && uncovered);
    for (size_t i = 0; scores && i < cards; ++i) addScore();
}
