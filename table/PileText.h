#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "table/KVPile.h"

// How a game reads its stored pile texts back (PileText below).
struct PileReading {
    // Numbers read as the undo text's do (leading digits: "12x" is 12) unless this asks
    // for a whole plain decimal number and a flag that is "1" to the letter.
    bool wholeNumbers = false;
    // A column entry that lost its flag lies face down and parts after the flag are
    // ignored; otherwise any entry that is not exactly "index:flag" is skipped.
    bool looseEntries = false;
};

// The saved-game text forms of card piles: a pile is its cards' indices joined by ","
// (bottom card first), a row of piles joins the piles by "#", and a column entry carries the
// card's face as "index:1" (up) or "index:0" (down). Reading back takes every card out of a
// pool, so a damaged text that names a card twice can never put it in two piles; with two
// decks (each index twice) each mention takes the next copy.
struct PileText {
    using Pile = std::vector<KVCard*>;

    struct ColumnEntry {
        KVCard* card = nullptr;
        bool open = false;
    };

    static std::string joinIndices(const Pile& pile);
    static std::string joinPiles(const std::vector<Pile>& piles);
    // Each card with its face: open is KVCard::STATE_COLUMN_OPEN.
    static std::string joinColumns(const std::vector<Pile>& columns);
    // A row of table piles as the card lists the functions above take.
    static std::vector<Pile> lists(const std::vector<KVPile>& piles) {
        return std::vector<Pile>(piles.begin(), piles.end());
    }

    // The "#" pieces of a row of `count` piles; none when the text has another number.
    static std::vector<std::string> splitPiles(const std::string& text, size_t count);

    // The first card of `pool` with this index, taken out of it; null when none is left.
    static KVCard* takeCard(Pile& pool, int index);
    // The cards a "," list names, in order, taken out of `pool`; a piece that is no number
    // or names no card left in the pool is skipped. Stops once `most` cards are taken, so
    // the rest stay in the pool.
    static Pile takePile(const std::string& text, Pile& pool, PileReading reading = {},
                         size_t most = std::numeric_limits<size_t>::max());
    // The entries of a column text, their cards taken out of `pool` as by takePile.
    static std::vector<ColumnEntry> takeColumn(const std::string& text, Pile& pool,
                                               PileReading reading = {});

    // A stored number as `reading` reads it; 0 when it holds none.
    static int readNumber(const std::string& text, PileReading reading);
};
