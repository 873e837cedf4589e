// Taps: sending a tapped run or card to the best place, and free-cell taps that keep the
// occupied cells packed from slot 0.
#include <algorithm>

#include "freecell/SolitaireScene5.h"

bool SolitaireScene5::smartFindGoalsPos(const std::vector<KVCard*>& cards) {
    if (cards.empty()) return false;
    KVCard* card = cards.front();
    if (cards.size() == 1) {
        const int f = checkInsertCardsGoals(card);
        if (f >= 0) {
            moveCardToGoal(card, f);
            return true;
        }
    }
    const int c = checkInsert7CardsView(card);
    if (c >= 0) {
        moveCardsToColumn(cards, c);
        return true;
    }
    if (cards.size() == 1 && static_cast<int>(mVecViewShow.size()) < kFreeCellCount) {
        moveCardToCell(card, 10);
        return true;
    }
    restoreTouchCards(0.1f);
    return false;
}

void SolitaireScene5::processTouchCardView(engine::Vec2 point) {
    for (KVCard* card : mVecViewShow) {
        if (card->hitTest(point)) {
            processTouchCardViewShow(card);
            return;
        }
    }
}

void SolitaireScene5::processTouchCardViewShow(KVCard* card) {
    if (!smartFindGoalsPos({card})) return;
    auto it = std::find(mVecViewShow.begin(), mVecViewShow.end(), card);
    if (it == mVecViewShow.end()) return;
    const int c = static_cast<int>(it - mVecViewShow.begin());
    mVecViewShow.erase(it);

    KVUndoGroup& group = mVecUndo.back();
    for (int i = c; i < static_cast<int>(mVecViewShow.size()); ++i) {
        KVCard* shifted = mVecViewShow[i];
        const int e = shifted->getCOL();
        shifted->stopAllActions();
        // A card stopped in mid-flight would keep its flight's drawing order.
        shifted->setLocalZOrder(shifted->getKVDefautlZOrder());
        shifted->setKVDefautlPos(cellPos(i));
        shifted->runEffectdistributeForMe(shifted->getPosition(), shifted->getKVDefautlPos(), 0,
                                          0.15f);
        if (shifted == card) {
            // The tapped card went to the last free cell itself: its own record carries its
            // final slot, so that undo does not meet this card twice in one group.
            group.front().toCol = i;
        } else {
            group.push_back({KVCard::STATE_WASTE, KVCard::STATE_WASTE, e, e - 1, shifted});
        }
        shifted->setCOL(e - 1);
    }
    // The move has just armed the win test; a second one for the same change would
    // celebrate the same win twice.
    mActionHolder->stopAllActions();
    checkHintAble();
}
