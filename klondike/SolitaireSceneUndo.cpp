#include <algorithm>

#include "klondike/SolitaireScene.h"

namespace {

using CardList = SolitaireScene::CardList;

void eraseEverywhere(CardList& pile, KVCard* card) {
    pile.erase(std::remove(pile.begin(), pile.end(), card), pile.end());
}

bool contains(const CardList& pile, const KVCard* card) {
    return std::find(pile.begin(), pile.end(), card) != pile.end();
}

bool isColumn(int n) { return n >= 0 && n < SolitaireScene::kColumnCount; }
bool isFoundation(int n) { return n >= 0 && n < SolitaireScene::kFoundationCount; }

}  // namespace

void SolitaireScene::placeBackOnColumn(KVCard* card, int column) {
    CardList& target = mVec7Cols[column];
    float y = mColTopY;
    int z = 11;
    if (!target.empty()) {
        const KVCard* last = target.back();
        y = last->getKVDefautlPos().y - (last->IsOpen() ? 44.0f : 22.0f);
        z = last->getKVDefautlZOrder() + 1;
    }
    card->setKVDefautlPos(columnPos(column, y));
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
    card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
    card->setCOL(column);
    target.push_back(card);
}

// A valid record always finds its card on the pile it names as target. The stack may come
// from a damaged stored text, though, so a card is taken off every pile before it is put
// back, and a record whose own numbers or card do not fit the table is ignored: one card
// must never end up in two piles, or in none.
void SolitaireScene::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int from = record.fromCol;
    // Cards no stored text placed stay off the table; a record cannot bring one back.
    const auto onTable = [&] {
        for (const CardList& column : mVec7Cols)
            if (contains(column, card)) return true;
        for (const CardList& goal : mVecGoals)
            if (contains(goal, card)) return true;
        return contains(mVecViewShow, card) || contains(mVecViewHiden, card);
    };
    if (!onTable()) return;
    const auto detach = [&] {
        for (CardList& column : mVec7Cols) eraseEverywhere(column, card);
        for (CardList& goal : mVecGoals) eraseEverywhere(goal, card);
        eraseEverywhere(mVecViewShow, card);
        eraseEverywhere(mVecViewHiden, card);
    };
    // A card that lay face down somewhere else comes back face up, as its new pile shows it.
    const auto faceUp = [card] {
        if (!card->IsOpen()) card->show();
    };
    // Back into the waste at its old slot; the slot may be one past the end (the waste grows
    // back from the left). A slot beyond that leaves the card where it is.
    const int wasteWithout = int(mVecViewShow.size()) - (contains(mVecViewShow, card) ? 1 : 0);
    const bool slotFits = from >= 0 && from <= wasteWithout;
    const auto backToWaste = [&] {
        detach();
        card->setKVDefautlPos(wasteSlotPos(from));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                   card->getKVDefautlZOrder());
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(from);
        faceUp();
        mVecViewShow.insert(mVecViewShow.begin() + from, card);
    };

    const auto is = [&record](int fromState, int toState) {
        return record.fromState == fromState && record.toState == toState;
    };
    if (is(4, 4) || is(4, 5)) {  // column to column or to a foundation
        if (!isColumn(from)) return;
        detach();
        placeBackOnColumn(card, from);
        faceUp();
    } else if (is(3, 4)) {  // uncovered by the move: face down again, where it lies
        // The uncovered card is the top of its column, with only face-down cards under it.
        if (!isColumn(card->getCOL())) return;
        const CardList& column = mVec7Cols[card->getCOL()];
        if (column.empty() || column.back() != card) return;
        if (column.size() > 1 && column[column.size() - 2]->IsOpen()) return;
        card->resetFlipCArd();
        card->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
    } else if (is(1, 2)) {  // turned from the stock
        detach();
        card->setKVDefautlPos(stockPos());
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), stockPos(),
                                                   card->getKVDefautlZOrder());
        card->setCARD_STATE(KVCard::STATE_STOCK);
        card->setCOL(from);
        card->resetFlipCArd();
        mVecViewHiden.insert(mVecViewHiden.begin(), card);
    } else if (is(2, 1)) {  // oldest waste card pushed under the stock
        if (!slotFits) return;
        backToWaste();
        card->show();                   // also ends its turn to the back if that is still to come
    } else if (is(2, 4) || is(2, 5)) {  // waste to a column or to a foundation
        if (slotFits) backToWaste();
    } else if (is(2, 2)) {  // waste card shifted one slot; the waste list keeps its order
        if (from < 0 || from >= kWasteSlots || !contains(mVecViewShow, card)) return;
        card->setKVDefautlPos(wasteSlotPos(from));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                   card->getKVDefautlZOrder());
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(from);
    } else if (is(5, 4)) {  // foundation back to a column
        if (!isFoundation(from)) return;
        detach();
        const int z = 10 + int(mVecGoals[from].size());
        card->setKVDefautlPos(foundationPos(from));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(), z);
        card->setCARD_STATE(KVCard::STATE_FOUNDATION);
        card->setCOL(from);
        faceUp();
        mVecGoals[from].push_back(card);
    }
}
