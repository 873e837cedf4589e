// Undo: every record kind a move writes is taken back, including the free-cell shifts.
#include <algorithm>

#include "freecell/SolitaireScene5.h"

using engine::Vec2;

Vec2 SolitaireScene5::nextColumnPos(int col) const { return mVec7Cols[col].nextPos(); }

// Every reversal runs through the one move (moveCard), which takes the card off the pile
// holding it before it lands, so that a damaged stored stack cannot leave one card in two
// piles.
void SolitaireScene5::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int c1 = record.fromCol;
    const int from = record.fromState;
    const int to = record.toState;
    // The free cells without this card: a card comes back into a cell only where play could
    // have taken it from, so a damaged stored stack can never crowd a fifth card in.
    const int cells = static_cast<int>(mVecViewShow.size()) - (mVecViewShow.contains(card) ? 1 : 0);

    if (from == KVCard::STATE_COLUMN_OPEN &&
        (to == KVCard::STATE_COLUMN_OPEN || to == KVCard::STATE_FOUNDATION ||
         to == KVCard::STATE_WASTE)) {
        if (c1 < 0 || c1 >= kColumnCount) return;
        moveCard(card, mVec7Cols[c1], nullptr);
        sortCardsByZorder();
    } else if (from == KVCard::STATE_WASTE &&
               (to == KVCard::STATE_COLUMN_OPEN || to == KVCard::STATE_FOUNDATION)) {
        if (c1 < 0 || c1 > cells || cells >= kFreeCellCount) return;
        moveCard(card, mVecViewShow, nullptr, {.at = c1, .z = card->getKVDefautlZOrder()});
    } else if (from == KVCard::STATE_WASTE && to == KVCard::STATE_WASTE) {
        // A shift moves the card between cells only; the pile was already put back in order
        // by the record that reinserted the card which left.
        if (c1 < 0 || c1 >= kFreeCellCount || !mVecViewShow.contains(card)) return;
        card->setKVDefautlPos(cellPos(c1));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                   card->getKVDefautlZOrder());
    } else if (from == KVCard::STATE_FOUNDATION && to == KVCard::STATE_COLUMN_OPEN) {
        if (c1 < 0 || c1 >= kFoundationCount) return;
        moveCard(card, mVecGoals[c1], nullptr);
    } else if (from == KVCard::STATE_COLUMN_CLOSED && to == KVCard::STATE_COLUMN_OPEN) {
        KVPile* column = pileOf(card);
        if (!column || column->getRole() != KVPile::Role::Column) return;
        card->resetFlipCArd();
        column->turn(card, false);
    }
}

void SolitaireScene5::afterUndoGroup() {
    // Shift records move cards between cells without touching the pile; put the pile in the
    // order the cells show, so that a card's place and its cell agree again.
    mVecViewShow.reorder([](const KVCard* a, const KVCard* b) {
        return a->getKVDefautlPos().x < b->getKVDefautlPos().x;
    });
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}
