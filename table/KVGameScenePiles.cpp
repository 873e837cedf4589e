/*
 * Finds, moves and lays cards on the table's piles, keeping a card's own state, column and home in
 * step with the pile that holds it. A move takes the card out of its source, works out the resting
 * place from the target, inserts the card there and, if given a group, adds an undo record. Taking
 * cards off a column may turn up the one beneath, and that flip joins the same group. parkCards
 * empties the table, layCard fills it directly without undo, and pileFault checks that cards and
 * piles agree.
 */
#include <map>

#include "table/KVGameScene.h"

KVPile* KVGameScene::pileOf(const KVCard* card) {
    for (KVPile* pile : tablePiles())
        if (pile->contains(card)) return pile;
    return nullptr;
}

KVPile* KVGameScene::pileAt(int state, int column) {
    for (KVPile* pile : tablePiles()) {
        const bool open = state == KVCard::STATE_COLUMN_OPEN;
        // stateFor looks at the face only for columns, so asking with the wanted face lets a
        // column match both its open and its closed state.
        if (pile->stateFor(open) != state) continue;
        const KVPile::Role role = pile->getRole();
        // Cards here carry their slot as column, not the pile's number, so the column cannot help
        // to choose the pile and the state alone decides.
        if (role == KVPile::Role::Waste || role == KVPile::Role::FreeCell) return pile;
        if (pile->getIndex() == column) return pile;
    }
    return nullptr;
}

void KVGameScene::moveCard(KVCard* card, KVPile& to, KVUndoGroup* group, Landing landing) {
    if (!card) return;
    // Read before the card changes piles, because insert overwrites both values and the undo
    // record needs the old ones.
    const KVCard::CARD_STATE fromState = card->getCARD_STATE();
    const int fromCol = card->getCOL();
    // Out first, so that size, position and z-order below are counted without this card even when
    // it returns to the same pile.
    if (KVPile* from = pileOf(card)) from->remove(card);
    // A negative place means on top, and one past the end is cut back to the top.
    const size_t at = landing.at < 0 ? to.size() : std::min(size_t(landing.at), to.size());
    // Must come before the insert: nextPos measures from the current top card, which would
    // otherwise be this one.
    const engine::Vec2 home = at == to.size() ? to.nextPos(landing.faceUp) : to.slotPos(at);
    const int z = landing.z >= 0 ? landing.z : to.nextZ();
    card->setKVDefautlPos(home);
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), home, z);
    to.insert(at, card, landing.faceUp);
    if (group) group->push_back({fromState, card->getCARD_STATE(), fromCol, card->getCOL(), card});
}

void KVGameScene::playFoundationCardTo(KVCard* card, KVPile& column) {
    KVUndoGroup group;
    moveCard(card, column, &group, {.z = column.empty() ? 10 : -1});
    runEffectGoals(card->getKVDefautlPos(), card->getKindCard());
    sortCardsByZorder();
    pushbackUndo(group);
}

bool KVGameScene::takeOffColumn(const std::vector<KVCard*>& cards, KVPile& column,
                                KVUndoGroup& group) {
    // remove leaves a column card's state and column untouched, so a later moveCard can still
    // record where it came from.
    for (KVCard* card : cards) column.remove(card);
    if (column.empty() || column.back()->getCARD_STATE() != KVCard::STATE_COLUMN_CLOSED)
        return false;
    KVCard* uncovered = column.back();
    uncovered->runEffectFlipCard();
    const int c = column.getIndex();
    // Only the state differs, the column stays the same. In placeCards this record precedes those
    // of the moved cards, and onUndo runs a group front to back, so the card turns down again
    // before the others return.
    group.push_back({KVCard::STATE_COLUMN_CLOSED, KVCard::STATE_COLUMN_OPEN, c, c, uncovered});
    column.turn(uncovered, true);
    runEffectGoals(uncovered->getKVDefautlPos(), uncovered->getKindCard());
    return true;
}

void KVGameScene::parkCards() {
    for (KVCard* card : mVec52Cards) {
        card->stopAllActions();
        card->setPosition(parkedCardPos());
        card->resetFlipCArd();
        card->ennableShadown(false);
        card->hiden();
        card->setCARD_STATE(KVCard::STATE_NONE);
        card->setCOL(-1);
        card->setRotation(0);
        card->setScale(card->getDefaultScale());
    }
    // clear does not touch the cards, which is why their state and column are reset one by one
    // above.
    for (KVPile* pile : tablePiles()) pile->clear();
}

void KVGameScene::layCard(KVPile& pile, KVCard* card, bool faceUp, int z) {
    // Taken before add, while the card it will rest on is still the top one.
    const engine::Vec2 pos = pile.nextPos(faceUp);
    pile.add(card, faceUp);
    card->setKVDefautlPos(pos);
    card->setPosition(pos);
    card->setKVDefautlZOrder(z);
    card->setLocalZOrder(z);
    if (faceUp) {
        card->show();
    } else {
        card->hiden();
    }
    card->setVisible(true);
}

bool KVGameScene::takeOffItsColumn(const std::vector<KVCard*>& cards, KVUndoGroup& group) {
    if (cards.empty()) return false;
    KVPile* column = pileOf(cards.back());
    // Cards from the waste, a free cell or a foundation are left where they are; moveCard takes
    // them out itself.
    if (!column || column->getRole() != KVPile::Role::Column) return false;
    if (takeOffColumn(cards, *column, group)) return true;
    // A new top card that was dimmed starts the column's movable run again.
    if (!column->empty() && column->back()->getEnableShadown()) shadeColumn(*column);
    return false;
}

std::string KVGameScene::pileFault() {
    std::map<const KVCard*, const KVPile*> holder;
    for (const KVPile* pile : tablePiles()) {
        for (size_t i = 0; i < pile->size(); ++i) {
            const KVCard* card = (*pile)[i];
            const std::string name = card->getNameCard();
            // emplace refuses a card it has already seen, so this also catches one listed twice in
            // the same pile.
            if (!holder.emplace(card, pile).second) return name + " lies in two piles";
            const bool open = card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
            if (card->getCARD_STATE() != pile->stateFor(open))
                return name + " has state " + std::to_string(card->getCARD_STATE());
            if (card->getCOL() != pile->columnFor(i))
                return name + " has column " + std::to_string(card->getCOL());
        }
    }
    // An empty text means that no fault was found; otherwise the first one met is returned.
    return {};
}
