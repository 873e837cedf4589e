#include <algorithm>
#include <cmath>

#include "spider/SpiderScene.h"

#include "engine/Touch.h"

bool SpiderScene::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = touch.getLocation();
    KVCard* picked = nullptr;
    for (KVCard* card : mVec52Cards) {
        if (isMovable(card) && card->hitTest(at)) {
            picked = card;
            break;
        }
    }
    const int c = picked ? columnOf(picked) : -1;
    if (c >= 0) {
        const KVPile& column = mVec7Cols[c];
        auto it = std::find(column.begin(), column.end(), picked);
        for (; it != column.end(); ++it) {
            mVecTouchCards.push_back(*it);
            (*it)->setLocalZOrder((*it)->getKVDefautlZOrder() + 100);
        }
        return true;
    }
    mVecTouchCards.clear();
    processTouchCardView(at);
    return false;
}

void SpiderScene::onTouchEnded(const engine::Touch& touch) {
    const float distance = (touch.getLocation() - touch.getStartLocation()).length();
    if (!mVecTouchCards.empty()) {
        if (distance >= 15) {
            doFindGoadsPos(Pile(mVecTouchCards), touch.getLocation());
        } else {
            smartFindGoalsPos(Pile(mVecTouchCards));
        }
    }
    mVecTouchCards.clear();
}

void SpiderScene::doFindGoadsPos(const Pile& cards, engine::Vec2 point) {
    if (cards.empty()) return;
    // The column under the finger, in the table's space; the top row line stays in the scene's.
    const int c = static_cast<int>(std::floor(tableX(point) / mColWidth));
    if (point.y < 940 && c >= 0 && c < kColumnCount &&
        checkInsert7CardsViewByIndex(cards.front(), c)) {
        moveCardsToCol(cards, c);
    } else {
        restoreTouchCards(0.25f);
    }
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
    moveCardsToCol(cards, c);
    return true;
}

void SpiderScene::moveCardsToCol(const Pile& cards, int c) {
    KVUndoGroup group;
    const bool turned = removeCardsTouch(cards, group);
    for (KVCard* card : cards) moveCard(card, mVec7Cols[c], &group);
    pushbackUndo(group);
    sortCardsByZorder();
    scoreMove(KVCard::STATE_COLUMN_OPEN, KVCard::STATE_COLUMN_OPEN, turned, cards.size());
}

void SpiderScene::scoreMove(int fromState, int toState, bool uncovered, size_t cards) {
    // A player move earns 5 points a card when it uncovers a card; a completed run earns 5
    // a card as it goes home.
    const bool scores = toState == KVCard::STATE_FOUNDATION ||
                        (fromState == KVCard::STATE_COLUMN_OPEN && uncovered);
    for (size_t i = 0; scores && i < cards; ++i) addScore();
}

bool SpiderScene::removeCardsTouch(const Pile& cards, KVUndoGroup& group) {
    return takeOffItsColumn(cards, group);
}
