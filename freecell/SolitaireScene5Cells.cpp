// Taps: sending a tapped run or card to the best place, and free-cell taps that keep the
// occupied cells packed from slot 0.
#include "freecell/SolitaireScene5.h"

namespace {
// A tapped card lands in its free cell at this drawing order.
constexpr int kTappedCellZ = 10;
}  // namespace

bool SolitaireScene5::smartFindGoalsPos(const std::vector<KVCard*>& cards) {
    if (cards.empty()) return false;
    KVCard* card = cards.front();
    if (cards.size() == 1) {
        const int f = checkInsertCardsGoals(card);
        if (f >= 0) {
            placeCards(cards, mVecGoals[f]);
            return true;
        }
    }
    const int c = checkInsert7CardsView(card);
    if (c >= 0) {
        placeCards(cards, mVec7Cols[c]);
        return true;
    }
    if (mVecViewShow.accepts(cards)) {
        placeCards(cards, mVecViewShow, {.z = kTappedCellZ});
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
    const int c = mVecViewShow.position(card);
    if (c < 0 || !smartFindGoalsPos({card})) return;

    // The move took the card out of its cell (it may have come back into the last one); the
    // cards to the right of its old cell close up.
    KVUndoGroup& group = mVecUndo.back();
    for (int i = c; i < static_cast<int>(mVecViewShow.size()); ++i) {
        KVCard* shifted = mVecViewShow[i];
        const int e = i + 1;
        shifted->stopAllActions();
        // A card stopped in mid-flight would keep its flight's drawing order.
        shifted->setLocalZOrder(shifted->getKVDefautlZOrder());
        shifted->setKVDefautlPos(cellPos(i));
        shifted->runEffectdistributeForMe(shifted->getPosition(), shifted->getKVDefautlPos(), 0,
                                          0.15f);
        // The tapped card back in the last free cell has its final slot in its own record,
        // so that undo does not meet this card twice in one group.
        if (shifted != card)
            group.push_back({KVCard::STATE_WASTE, KVCard::STATE_WASTE, e, e - 1, shifted});
    }
    // The move has just armed the win test; a second one for the same change would
    // celebrate the same win twice.
    mActionHolder->stopAllActions();
    checkHintAble();
}
