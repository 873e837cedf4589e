#include <iterator>
#include <map>
#include <set>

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

// Two decks hold every index twice (the 1-suit member eight times), so a stored record's
// index alone does not say which of the copies it moved. The table does: Undo takes the
// groups back newest first, and each record then finds its card where the record left it,
// the top copy of its index on the pile it went to (a run holds an index once), or, for a
// card the move turned up, the lowest face-up copy in its column (everything under it was
// face down). So the stack is taken back that way on a copy of the table, and each record
// gets the card Undo will find there; one that finds none does nothing when undone.
KVUndoStack SpiderScene::readUndoStack(const std::string& text) {
    KVUndoStack stack = loadUndoStack(text, mVec52Cards);
    std::map<const KVPile*, Pile> table;
    std::set<const KVCard*> faceDown;
    for (KVPile* pile : tablePiles()) {
        Pile& cards = table[pile];
        for (size_t i = 0; i < pile->size(); ++i) {
            KVCard* card = (*pile)[i];
            cards.push_back(card);
            if (!card->IsOpen()) faceDown.insert(card);
        }
    }
    auto cardsAt = [&](int state, int column) -> Pile* {
        KVPile* pile = pileAt(state, column);
        return pile ? &table[pile] : nullptr;
    };
    // Takes the top copy of `index` off `from` onto `to`; null when `from` holds none.
    auto takeBack = [](Pile* from, Pile* to, int index) -> KVCard* {
        if (!from || !to) return nullptr;
        for (auto it = from->rbegin(); it != from->rend(); ++it) {
            KVCard* card = *it;
            if (card->getIndex() != index) continue;
            from->erase(std::next(it).base());
            to->push_back(card);
            return card;
        }
        return nullptr;
    };

    constexpr int kOpen = KVCard::STATE_COLUMN_OPEN;
    for (auto group = stack.rbegin(); group != stack.rend(); ++group) {
        for (KVUndo& record : *group) {
            const int index = record.card ? record.card->getIndex() : 0;
            const int from = record.fromState, to = record.toState;
            record.card = nullptr;
            if (index == 0) continue;
            if (from == kOpen && (to == kOpen || to == KVCard::STATE_FOUNDATION)) {
                record.card =
                    takeBack(cardsAt(to, record.toCol), cardsAt(kOpen, record.fromCol), index);
            } else if (from == KVCard::STATE_STOCK && to == kOpen) {
                record.card = takeBack(cardsAt(kOpen, record.toCol),
                                       cardsAt(KVCard::STATE_STOCK, record.fromCol), index);
                if (record.card) faceDown.insert(record.card);
            } else if (from == KVCard::STATE_COLUMN_CLOSED && to == kOpen) {
                Pile* column = cardsAt(kOpen, record.fromCol);
                for (size_t i = 0; column && i < column->size(); ++i) {
                    KVCard* card = (*column)[i];
                    if (card->getIndex() != index || faceDown.count(card)) continue;
                    record.card = card;
                    faceDown.insert(card);
                    break;
                }
            }
        }
    }
    return stack;
}
