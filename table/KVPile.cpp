#include "table/KVPile.h"

#include <algorithm>

int KVPile::position(const KVCard* card) const {
    auto it = std::find(mCards.begin(), mCards.end(), card);
    return it == mCards.end() ? -1 : int(it - mCards.begin());
}

KVCard::CARD_STATE KVPile::stateFor(bool faceUp) const {
    switch (mRole) {
        case Role::Stock:
            return KVCard::STATE_STOCK;
        case Role::Waste:
        case Role::FreeCell:
            return KVCard::STATE_WASTE;
        case Role::Foundation:
            return KVCard::STATE_FOUNDATION;
        case Role::Column:
            break;
    }
    return faceUp ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED;
}

int KVPile::columnFor(size_t position) const {
    return mRole == Role::Waste || mRole == Role::FreeCell ? int(position) : mIndex;
}

void KVPile::add(KVCard* card, bool faceUp) { insert(mCards.size(), card, faceUp); }

void KVPile::insert(size_t at, KVCard* card, bool faceUp) {
    if (!card) return;
    at = std::min(at, mCards.size());
    mCards.insert(mCards.begin() + std::ptrdiff_t(at), card);
    card->setCARD_STATE(stateFor(faceUp));
    card->setCOL(columnFor(at));
    renumber();
}

bool KVPile::remove(const KVCard* card) {
    auto it = std::find(mCards.begin(), mCards.end(), card);
    if (it == mCards.end()) return false;
    mCards.erase(it);
    renumber();
    return true;
}

void KVPile::turn(KVCard* card, bool faceUp) {
    if (mRole == Role::Column && contains(card)) card->setCARD_STATE(stateFor(faceUp));
}

void KVPile::renumber() {
    if (mRole != Role::Waste && mRole != Role::FreeCell) return;
    for (size_t i = 0; i < mCards.size(); ++i) mCards[i]->setCOL(int(i));
}

engine::Vec2 KVPile::slotPos(size_t slot) const {
    return slot < mLayout.slots.size() ? mLayout.slots[slot] : mLayout.base;
}

engine::Vec2 KVPile::nextPos(bool faceUp, float faceDownGap) const {
    if (mRole == Role::Waste || mRole == Role::FreeCell) return slotPos(mCards.size());
    if (mRole != Role::Column || mCards.empty()) return mLayout.base;
    const KVCard* top = mCards.back();
    const bool topUp = top->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
    const float gap = faceUp && topUp ? mLayout.faceUpGap : faceDownGap;
    return {mLayout.base.x, top->getKVDefautlPos().y - gap};
}

int KVPile::nextZ() const {
    if (mRole != Role::Column) return mLayout.zBase + int(mCards.size());
    return mCards.empty() ? mLayout.zBase + 1 : mCards.back()->getKVDefautlZOrder() + 1;
}

ColumnFan KVPile::fan() const {
    const float scale = mCards.empty() ? 1.0f : mCards.front()->getDefaultScale();
    return {mLayout.base.y, mLayout.faceDownGap, mLayout.faceUpGap,
            ColumnLayout::kReadableIndexHeight * scale};
}
