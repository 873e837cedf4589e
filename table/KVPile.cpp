/*
 * Answers, by the pile's role, what may be laid on it, what may be lifted and where the next card
 * rests. Cards enter through insert and leave through remove, and both end in renumber. accepts
 * and canLift translate cards into rule indices and let CardRules judge their order. nextPos and
 * nextZ are derived from the cards already present, so a caller that wants a new card's place asks
 * before inserting it.
 */
#include "table/KVPile.h"

#include <algorithm>

namespace {

int ruleIndexOf(const KVCard* card) {
    return CardRules::indexOf(card->getNumCard(), card->getKindCard());
}

}  // namespace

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
            // Columns alone go on to the last line, where the face decides; the other roles ignore
            // faceUp.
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
    // A place past the end means on top, which keeps the iterator below within the list.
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
    // In other roles the state does not depend on the face, and a card lying elsewhere must not
    // take this pile's state.
    if (mRole == Role::Column && contains(card)) card->setCARD_STATE(stateFor(faceUp));
}

void KVPile::renumber() {
    if (mRole != Role::Waste && mRole != Role::FreeCell) return;
    // If slot 1 of four is taken out, the cards from slots 2 and 3 become 1 and 2. Only the
    // numbers change, not the positions on screen.
    for (size_t i = 0; i < mCards.size(); ++i) mCards[i]->setCOL(int(i));
}

engine::Vec2 KVPile::slotPos(size_t slot) const {
    // A slot beyond the row falls back to the base instead of reading past the list.
    return slot < mLayout.slots.size() ? mLayout.slots[slot] : mLayout.base;
}

engine::Vec2 KVPile::nextPos(bool faceUp, float faceDownGap) const {
    if (mRole == Role::Waste || mRole == Role::FreeCell) return slotPos(mCards.size());
    if (mRole != Role::Column || mCards.empty()) return mLayout.base;
    const KVCard* top = mCards.back();
    const bool topUp = top->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
    // With the top card's home at y 500, a face-up gap of 30 and a face-down gap of 12, open on
    // open rests at 470 and any other pairing at 488.
    const float gap = faceUp && topUp ? mLayout.faceUpGap : faceDownGap;
    // Measured from the top card's home, not from where it is drawn, so a card still sliding does
    // not shift the next one.
    return {mLayout.base.x, top->getKVDefautlPos().y - gap};
}

int KVPile::nextZ() const {
    if (mRole != Role::Column) return mLayout.zBase + int(mCards.size());
    // A column follows the top card's own z-order, since layCard and a landing may have given it
    // any value; counting cards could then put the new one underneath.
    return mCards.empty() ? mLayout.zBase + 1 : mCards.back()->getKVDefautlZOrder() + 1;
}

ColumnFan KVPile::fan() const {
    const float scale = mCards.empty() ? 1.0f : mCards.front()->getDefaultScale();
    return {mLayout.base.y, mLayout.faceDownGap, mLayout.faceUpGap,
            ColumnLayout::kReadableIndexHeight * scale};
}

bool KVPile::accepts(const CardList& cards) const {
    return !cards.empty() && accepts(cards.front(), cards.size());
}

bool KVPile::accepts(const KVCard* bottom, size_t count) const {
    if (!mRules || !bottom || count == 0) return false;
    // An empty pile is passed on as kNoCard, so the rules also decide what may start it.
    const int top = mCards.empty() ? CardRules::kNoCard : ruleIndexOf(mCards.back());
    switch (mRole) {
        case Role::Column:
            // Only the bottom card has to fit; how many cards lie on it plays no part for a
            // column.
            return CardRules::columnTakes(mRules->columns, top, ruleIndexOf(bottom));
        case Role::Foundation:
            return mRules->foundationsTakeCards && count == 1 &&
                   CardRules::foundationTakes(top, ruleIndexOf(bottom));
        case Role::FreeCell:
            // The row holds as many cards as the layout has slots: with four, a card is taken
            // while three lie here and refused at four.
            return count == 1 && mCards.size() < mLayout.slots.size();
        case Role::Stock:
        case Role::Waste:
            break;
    }
    return false;
}

bool KVPile::canLift(size_t position) const {
    // The range check also covers the empty pile: processTouch4CardGoals passes size() - 1, which
    // wraps to a huge number there and is refused.
    if (!mRules || position >= mCards.size()) return false;
    const KVCard* card = mCards[position];
    switch (mRole) {
        case Role::Column: {
            if (card->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN || !card->IsOpen()) return false;
            // Without the run rule any open card may be picked up, together with whatever lies on
            // it.
            if (!mRules->liftsRunOnly) return true;
            // The run lies within the face-up cards on top; it never reaches past a face-down one.
            size_t first = mCards.size();
            while (first > 0 && mCards[first - 1]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN)
                --first;
            std::vector<int> faceUp;
            for (size_t i = first; i < mCards.size(); ++i) faceUp.push_back(ruleIndexOf(mCards[i]));
            const size_t run = CardRules::movableRunLength(faceUp, mRules->columns.joining);
            // With 10 cards and a run of 3, positions 7, 8 and 9 may be lifted.
            return position >= mCards.size() - run;
        }
        case Role::Foundation:
            // Only the top card comes back off a foundation, and only in games whose rules allow
            // it.
            return mRules->foundationsGiveBack && position + 1 == mCards.size();
        case Role::Waste:
        case Role::FreeCell:
            return true;
        case Role::Stock:
            break;
    }
    return false;
}
