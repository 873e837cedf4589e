#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "table/CardRules.h"
#include "table/ColumnLayout.h"
#include "table/KVCard.h"

// One pile of the table: its cards bottom first, its role and number, and where its cards
// rest. It is the only thing that puts a card in or takes it out, and it sets the card's pile
// state and column as it does, so the pile holding a card and the card's own record of it
// can never disagree. Reading it is reading a list of cards (it converts to one).
class KVPile {
public:
    using CardList = std::vector<KVCard*>;

    enum class Role {
        Stock,       // face down, state STATE_STOCK, column = the pile's number (Klondike: -1)
        Waste,       // state STATE_WASTE, column = the card's slot (its place in the pile)
        FreeCell,    // as the waste: FreeCell's cells, packed from slot 0
        Column,      // STATE_COLUMN_OPEN or _CLOSED by the card's face, column = the number
        Foundation,  // STATE_FOUNDATION, column = the pile's number
    };

    // Where the cards rest. A column fans its cards downwards from `base`, the next card
    // `faceUpGap` below a face-up card and `faceDownGap` below a face-down one; a slot row
    // (waste, free cells) puts its s-th card at slots[s]; every other pile stacks on `base`.
    struct Layout {
        engine::Vec2 base;
        float faceDownGap = 0;
        float faceUpGap = 0;
        std::vector<engine::Vec2> slots = {};
        // The first card laid by a move on an empty column rests at zBase + 1; a stacked
        // pile's k-th card (from 0) at zBase + k.
        int zBase = 10;
    };

    KVPile() = default;
    KVPile(Role role, int index) : mRole(role), mIndex(index) {}
    KVPile(Role role, int index, Layout layout)
        : mRole(role), mIndex(index), mLayout(std::move(layout)) {}

    Role getRole() const { return mRole; }
    int getIndex() const { return mIndex; }
    const Layout& getLayout() const { return mLayout; }
    void setLayout(const Layout& layout) { mLayout = layout; }
    // The game's rules the pile answers by (the frame sets them on every pile of the table);
    // a pile without rules takes nothing and lets nothing go.
    void setRules(const CardRules::PileRules* rules) { mRules = rules; }

    // --- what the player may do with it ----------------------------------------------------
    // Whether `cards` (bottom first) may be laid on the pile, by the rules alone: a card that
    // lies here already is asked about as any other (a free cell's card tapped goes out and
    // back into the last cell).
    bool accepts(const CardList& cards) const;
    // The same for `count` cards whose bottom card is `bottom`.
    bool accepts(const KVCard* bottom, size_t count = 1) const;
    // Whether the player may pick up the card at `position` (with the cards on it).
    bool canLift(size_t position) const;

    // --- reading --------------------------------------------------------------------------
    const CardList& cards() const { return mCards; }
    operator const CardList&() const { return mCards; }
    CardList::const_iterator begin() const { return mCards.begin(); }
    CardList::const_iterator end() const { return mCards.end(); }
    size_t size() const { return mCards.size(); }
    bool empty() const { return mCards.empty(); }
    KVCard* front() const { return mCards.front(); }
    KVCard* back() const { return mCards.back(); }
    KVCard* operator[](size_t i) const { return mCards[i]; }
    bool contains(const KVCard* card) const { return position(card) >= 0; }
    // The card's place from the bottom, or -1.
    int position(const KVCard* card) const;
    bool operator==(const KVPile& other) const { return mCards == other.mCards; }
    bool operator==(const CardList& other) const { return mCards == other; }

    // --- changing: the only ways; each sets the cards' state and column -------------------
    void add(KVCard* card, bool faceUp = true);
    void insert(size_t at, KVCard* card, bool faceUp = true);
    // Takes the card out; false when the pile does not hold it.
    bool remove(const KVCard* card);
    void clear() { mCards.clear(); }
    // Puts the cards in the order `less` gives (stable), renumbering a slot row.
    template <class Less>
    void reorder(Less less) {
        std::stable_sort(mCards.begin(), mCards.end(), less);
        renumber();
    }
    // A column card turns face up or down where it lies (its state follows).
    void turn(KVCard* card, bool faceUp);

    // The state and column this pile gives a card at `position` with that face.
    KVCard::CARD_STATE stateFor(bool faceUp) const;
    int columnFor(size_t position) const;

    // --- where cards rest ------------------------------------------------------------------
    engine::Vec2 slotPos(size_t slot) const;
    // Where a card laid on top would rest: the base on an empty pile; on a column, below the
    // top card by the face-up gap when both are face up, else by the face-down gap.
    engine::Vec2 nextPos(bool faceUp = true) const { return nextPos(faceUp, mLayout.faceDownGap); }
    // The same with another face-down gap, for placers that space their cards differently.
    engine::Vec2 nextPos(bool faceUp, float faceDownGap) const;
    // The home z-order a card laid on top would get: on a column the top card's + 1 (zBase +
    // 1 when empty), on a stacked pile zBase + the number of cards.
    int nextZ() const;
    // A column's fan for ColumnLayout: its base and gaps, its face-up gaps never below its
    // cards' readable corner index. A long column closes up by it (KVGameScene::fitColumn).
    ColumnFan fan() const;

private:
    // The slot rows number their cards by place; after a change every place is renumbered.
    void renumber();

    Role mRole = Role::Column;
    int mIndex = -1;
    Layout mLayout;
    const CardRules::PileRules* mRules = nullptr;
    CardList mCards;
};
