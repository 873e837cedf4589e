#include "spider/SpiderScene.h"

// Every reversal runs through the one move (moveCard), which takes the card off the pile
// holding it, so a record can never leave a card in two piles.
void SpiderScene::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int from = record.fromState;
    const int to = record.toState;
    const bool fromColumn = record.fromCol >= 0 && record.fromCol < kColumnCount;

    if (from == KVCard::STATE_COLUMN_OPEN &&
        (to == KVCard::STATE_COLUMN_OPEN || to == KVCard::STATE_FOUNDATION)) {
        if (!fromColumn) return;
        moveCard(card, mVec7Cols[record.fromCol], nullptr);
        sortCardsByZorder();
    } else if (from == KVCard::STATE_COLUMN_CLOSED && to == KVCard::STATE_COLUMN_OPEN) {
        KVPile* column = pileOf(card);
        if (!column || column->getRole() != KVPile::Role::Column) return;
        card->resetFlipCArd();
        column->turn(card, false);
    } else if (from == KVCard::STATE_STOCK && to == KVCard::STATE_COLUMN_OPEN) {
        const int p = record.fromCol;
        if (p < 0 || p >= kStockPileCount) return;
        moveCard(card, mVecViewHiden[p], nullptr, {.faceUp = false});
        card->resetFlipCArd();
        sortCardsByZorder();
    }
}
