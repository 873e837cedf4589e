// Undo: every record kind a move writes is taken back, including the free-cell shifts.
#include <algorithm>

#include "freecell/SolitaireScene5.h"

using engine::Vec2;

namespace {
constexpr float kRowStep = 44;

void eraseCard(std::vector<KVCard*>& pile, KVCard* card) {
    pile.erase(std::remove(pile.begin(), pile.end(), card), pile.end());
}
}  // namespace

Vec2 SolitaireScene5::nextColumnPos(int col) const {
    const auto& column = mVec7Cols[col];
    if (column.empty()) return columnPos(col, 0);
    const KVCard* top = column.back();
    const float step = top->IsOpen() ? kRowStep : kRowStep / 2;
    return Vec2(columnPos(col, 0).x, top->getKVDefautlPos().y - step);
}

void SolitaireScene5::placeCardOnColumn(KVCard* card, int col, Vec2 pos, int z) {
    card->setKVDefautlPos(pos);
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), pos, z);
    card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
    card->setCOL(col);
    mVec7Cols[col].push_back(card);
}

void SolitaireScene5::putCardInCell(KVCard* card, int slot) {
    card->setKVDefautlPos(cellPos(slot));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                               card->getKVDefautlZOrder());
    card->setCARD_STATE(KVCard::STATE_WASTE);
    card->setCOL(slot);
}

void SolitaireScene5::detachCard(KVCard* card) {
    for (auto& column : mVec7Cols) eraseCard(column, card);
    for (auto& goal : mVecGoals) eraseCard(goal, card);
    eraseCard(mVecViewShow, card);
}

// A valid record always finds its card on the pile it names as target; the card is taken
// off every pile before it is put back, so that a damaged stored stack cannot leave one
// card in two piles.
void SolitaireScene5::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int c1 = record.fromCol;
    const int from = record.fromState;
    const int to = record.toState;
    const int cells = static_cast<int>(mVecViewShow.size());

    if (from == KVCard::STATE_COLUMN_OPEN &&
        (to == KVCard::STATE_COLUMN_OPEN || to == KVCard::STATE_FOUNDATION ||
         to == KVCard::STATE_WASTE)) {
        if (c1 < 0 || c1 >= kColumnCount) return;
        detachCard(card);
        const auto& column = mVec7Cols[c1];
        const int z = column.empty() ? 11 : column.back()->getKVDefautlZOrder() + 1;
        placeCardOnColumn(card, c1, nextColumnPos(c1), z);
        sortCardsByZorder();
    } else if (from == KVCard::STATE_WASTE &&
               (to == KVCard::STATE_COLUMN_OPEN || to == KVCard::STATE_FOUNDATION)) {
        if (c1 < 0 || c1 > cells) return;
        detachCard(card);
        putCardInCell(card, c1);
        const int at = std::min(c1, static_cast<int>(mVecViewShow.size()));
        mVecViewShow.insert(mVecViewShow.begin() + at, card);
    } else if (from == KVCard::STATE_WASTE && to == KVCard::STATE_WASTE) {
        // A shift moves the card between slots only; the list was already put back in order
        // by the record that reinserted the card which left.
        if (c1 < 0 || c1 >= kFreeCellCount) return;
        putCardInCell(card, c1);
    } else if (from == KVCard::STATE_FOUNDATION && to == KVCard::STATE_COLUMN_OPEN) {
        if (c1 < 0 || c1 >= kFoundationCount) return;
        detachCard(card);
        auto& goal = mVecGoals[c1];
        const int z = 10 + static_cast<int>(goal.size());
        card->setKVDefautlPos(foundationPos(c1));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
        card->setCARD_STATE(KVCard::STATE_FOUNDATION);
        card->setCOL(c1);
        goal.push_back(card);
    } else if (from == KVCard::STATE_COLUMN_CLOSED && to == KVCard::STATE_COLUMN_OPEN) {
        card->resetFlipCArd();
        card->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
    }
}

void SolitaireScene5::afterUndoGroup() {
    // Shift records move cards between slots without touching the list; keep the list in
    // slot order so that list position and slot agree again.
    std::stable_sort(mVecViewShow.begin(), mVecViewShow.end(),
                     [](const KVCard* a, const KVCard* b) { return a->getCOL() < b->getCOL(); });
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}
