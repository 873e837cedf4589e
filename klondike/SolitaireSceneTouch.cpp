/*
 * Handles taps on the stock and the waste. A stock tap turns one card into the waste and, when
 * that overfills it, sends the oldest waste card back under the stock, so the cards keep
 * circulating. A waste tap lets smartFindGoalsPos move the card and then closes the gap. Either
 * way, all the shifts join one undo group, so one tap is one step back.
 */
#include <algorithm>

#include "engine/Actions.h"
#include "klondike/SolitaireScene.h"

void SolitaireScene::processTouchCardView(engine::Vec2 point) {
    for (KVCard* card : mVecViewHiden) {
        if (card->hitTest(point)) {
            processTouchCardViewHiden(card);
            // Leaving at once matters: the handler changes the very pile this loop walks over.
            return;
        }
    }
    for (KVCard* card : mVecViewShow) {
        if (card->hitTest(point)) {
            processTouchCardViewShow(card);
            return;
        }
    }
}

void SolitaireScene::processTouchCardViewHiden(KVCard* card) {
    if (!mVecViewHiden.remove(card)) return;
    mVecViewShow.add(card);
    // A card pushed under the stock a moment ago may still have its delayed drop pending; left
    // running, it would turn the card back and put it on the stock.
    card->stopAllActions();
    card->runEffectFlipCard();

    KVUndoGroup group;
    const int n = int(mVecViewShow.size());
    const int s = std::min(n, wasteSlots()) - 1;
    card->setKVDefautlPos(wasteSlotPos(s));
    card->runEffectdistributeForMe(card->getPosition(), card->getKVDefautlPos(), 0, 0.15f);
    group.push_back({KVCard::STATE_STOCK, KVCard::STATE_WASTE, -1, s, card});

    // With A, B, C in the waste and D just added, n is 4: C slides from slot 2 to 1, B from 1 to
    // 0, and A goes to the stock. The shifts read the list by index, so A is removed only
    // afterwards.
    if (n == wasteSlots() + 1) {
        for (int from = wasteSlots() - 1; from >= 1; --from) {
            KVCard* shifted = mVecViewShow[from];
            shifted->setKVDefautlPos(wasteSlotPos(from - 1));
            shifted->runEffectdistributeForMe(shifted->getPosition(), shifted->getKVDefautlPos(), 0,
                                              0.15f);
            group.push_back({KVCard::STATE_WASTE, KVCard::STATE_WASTE, from, from - 1, shifted});
        }
        KVCard* oldest = mVecViewShow.front();
        mVecViewShow.remove(oldest);
        mVecViewHiden.add(oldest, false);
        // It stays visible in slot 0 while the others slide over it, then drops under the
        // stock. The wait runs on the card, so any later move of it cancels the drop.
        oldest->setKVDefautlPos(stockPos());
        oldest->stopAllActions();
        oldest->runAction(engine::Sequence::create(engine::DelayTime::create(0.15),
                                                   engine::CallFunc::create([this, oldest] {
                                                       oldest->setKVDefautlPos(stockPos());
                                                       oldest->setPosition(stockPos());
                                                       oldest->resetFlipCArd();
                                                   })));
        // Stands after the record that takes the new card out of the waste: undone in this order,
        // the waste has room again, while processUndo refuses to return a card to a full one.
        group.push_back({KVCard::STATE_WASTE, KVCard::STATE_STOCK, 0, -1, oldest});
    }
    pushbackUndo(group);
}

void SolitaireScene::processTouchCardViewShow(KVCard* card) {
    const int e = mVecViewShow.position(card);
    if (e < 0 || !smartFindGoalsPos({card})) return;
    // The move took the card out of the waste; the cards to its right close up.
    for (size_t i = size_t(e); i < mVecViewShow.size(); ++i) {
        // With B taken from A, B, C, e is 1 and C now sits at index 1, so its old slot was i + 1 =
        // 2 and the record reads 2 to 1.
        KVCard* shifted = mVecViewShow[i];
        const int c = int(i) + 1;
        shifted->stopAllActions();
        shifted->setKVDefautlPos(wasteSlotPos(int(i)));
        shifted->runEffectdistributeForMe(shifted->getPosition(), shifted->getKVDefautlPos(), 0,
                                          0.15f);
        if (!mVecUndo.empty()) {
            mVecUndo.back().push_back(
                {KVCard::STATE_WASTE, KVCard::STATE_WASTE, c, c - 1, shifted});
        }
    }
    checkHintAble();
}
