#include <algorithm>

#include "klondike/SolitaireScene.h"

namespace {

using CardList = SolitaireScene::CardList;

bool removeFrom(CardList& pile, KVCard* card) {
    auto it = std::find(pile.begin(), pile.end(), card);
    if (it == pile.end()) return false;
    pile.erase(it);
    return true;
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

void SolitaireScene::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int from = record.fromCol;
    const int to = record.toCol;
    // Back into the waste at its old slot; the slot may be one past the end (the waste grows
    // back from the left).
    auto toWasteSlot = [&](bool insert) {
        card->setKVDefautlPos(wasteSlotPos(from));
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                   card->getKVDefautlZOrder());
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(from);
        if (insert) mVecViewShow.insert(mVecViewShow.begin() + from, card);
    };
    const bool slotFits = from >= 0 && from <= int(mVecViewShow.size());

    const auto is = [&record](int fromState, int toState) {
        return record.fromState == fromState && record.toState == toState;
    };
    if (is(4, 4)) {  // column to column
        if (!isColumn(from)) return;
        placeBackOnColumn(card, from);
        if (isColumn(to)) removeFrom(mVec7Cols[to], card);
    } else if (is(4, 5)) {  // column to foundation
        if (!isColumn(from)) return;
        placeBackOnColumn(card, from);
        if (isFoundation(to)) removeFrom(mVecGoals[to], card);
    } else if (is(3, 4)) {  // uncovered by the move: face down again, where it lies
        card->resetFlipCArd();
        card->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
    } else if (is(1, 2)) {  // turned from the stock
        card->setKVDefautlPos(stockPos());
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), stockPos(),
                                                   card->getKVDefautlZOrder());
        card->setCARD_STATE(KVCard::STATE_STOCK);
        card->setCOL(from);
        card->resetFlipCArd();
        mVecViewHiden.insert(mVecViewHiden.begin(), card);
        removeFrom(mVecViewShow, card);
    } else if (is(2, 1)) {  // oldest waste card pushed under the stock
        toWasteSlot(slotFits);
        card->show();
        removeFrom(mVecViewHiden, card);
    } else if (is(2, 2)) {  // waste card shifted one slot; the waste list keeps its order
        toWasteSlot(false);
    } else if (is(2, 4)) {  // waste to column
        toWasteSlot(slotFits);
        if (isColumn(to)) removeFrom(mVec7Cols[to], card);
    } else if (is(2, 5)) {  // waste to foundation
        if (slotFits) toWasteSlot(true);
        if (isFoundation(to)) removeFrom(mVecGoals[to], card);
    } else if (is(5, 4)) {  // foundation back to a column
        if (isFoundation(from)) {
            const int z = 10 + int(mVecGoals[from].size());
            card->setKVDefautlPos(foundationPos(from));
            card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), card->getKVDefautlPos(),
                                                       z);
            card->setCARD_STATE(KVCard::STATE_FOUNDATION);
            card->setCOL(from);
            mVecGoals[from].push_back(card);
        }
        if (isColumn(to)) removeFrom(mVec7Cols[to], card);
    }
}
