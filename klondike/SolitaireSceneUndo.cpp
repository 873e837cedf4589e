#include "klondike/SolitaireScene.h"

namespace {

bool isColumn(int n) { return n >= 0 && n < SolitaireScene::kColumnCount; }
bool isFoundation(int n) { return n >= 0 && n < SolitaireScene::kFoundationCount; }

}  // namespace

// Every reversal runs through the one move (moveCard), which takes the card off whatever
// pile holds it before it lands, so one card can never end up in two piles. The stack may
// come from a damaged stored text, though: a record whose own numbers or card do not fit the
// table is ignored, and cards no stored text placed stay off the table.
void SolitaireScene::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card || !pileOf(card)) return;
    const int from = record.fromCol;
    // A card that lay face down somewhere else comes back face up, as its new pile shows it.
    const auto faceUp = [card] {
        if (!card->IsOpen()) card->show();
    };
    // Back into the waste at its old slot; the slot may be one past the end (the waste grows
    // back from the left). A slot beyond that, or a waste already showing its three cards,
    // leaves the card where it is: play never crowds the waste, and a fourth card would have
    // no slot to be drawn in or to be read back into.
    const int wasteWithout = int(mVecViewShow.size()) - (mVecViewShow.contains(card) ? 1 : 0);
    const bool slotFits = from >= 0 && from <= wasteWithout && wasteWithout < wasteSlots();
    const auto backToWaste = [&] {
        moveCard(card, mVecViewShow, nullptr, {.at = from, .z = card->getKVDefautlZOrder()});
        faceUp();
    };

    const auto is = [&record](int fromState, int toState) {
        return record.fromState == fromState && record.toState == toState;
    };
    if (is(4, 4) || is(4, 5)) {  // column to column or to a foundation
        if (!isColumn(from)) return;
        moveCard(card, mVec7Cols[from], nullptr);
        faceUp();
    } else if (is(3, 4)) {  // uncovered by the move: face down again, where it lies
        // The uncovered card is the top of its column, with only face-down cards under it.
        if (!isColumn(card->getCOL())) return;
        KVPile& column = mVec7Cols[card->getCOL()];
        if (column.empty() || column.back() != card) return;
        if (column.size() > 1 && column[column.size() - 2]->IsOpen()) return;
        card->resetFlipCArd();
        column.turn(card, false);
    } else if (is(1, 2)) {  // turned from the stock
        moveCard(card, mVecViewHiden, nullptr,
                 {.at = 0, .z = card->getKVDefautlZOrder(), .faceUp = false});
        card->resetFlipCArd();
    } else if (is(2, 1)) {  // oldest waste card pushed under the stock
        if (!slotFits) return;
        backToWaste();
        card->show();                   // also ends its turn to the back if that is still to come
    } else if (is(2, 4) || is(2, 5)) {  // waste to a column or to a foundation
        if (slotFits) backToWaste();
    } else if (is(2, 2)) {  // waste card shifted one slot; the waste list keeps its order
        if (from < 0 || from >= wasteSlots() || !mVecViewShow.contains(card)) return;
        card->setKVDefautlPos(wasteSlotPos(from));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                   card->getKVDefautlZOrder());
    } else if (is(5, 4)) {  // foundation back to a column
        if (!isFoundation(from)) return;
        moveCard(card, mVecGoals[from], nullptr);
        faceUp();
    }
}
