/*
 * Writes card piles as index lists and rebuilds them by drawing cards out of a shared pool. A row
 * is first cut by splitPiles, and each piece then goes to takePile or takeColumn, which find their
 * cards through readNumber and takeCard. Since each card found leaves the pool, the order in which
 * piles are read decides which pile gets a card that is named twice.
 */
#include "table/PileText.h"

#include <algorithm>
#include <charconv>

#include "engine/Strings.h"
#include "table/KVCard.h"
#include "table/KVUndo.h"

std::string PileText::joinIndices(const Pile& pile) {
    std::string text;
    for (size_t i = 0; i < pile.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(pile[i]->getIndex());
    }
    return text;
}

std::string PileText::joinPiles(const std::vector<Pile>& piles) {
    std::string text;
    for (size_t p = 0; p < piles.size(); ++p) {
        // An empty pile still gets its separator, so its place in the row survives: 5 and 6,
        // nothing, then 7 is "5,6##7".
        if (p > 0) text += '#';
        text += joinIndices(piles[p]);
    }
    return text;
}

std::string PileText::joinColumns(const std::vector<Pile>& columns) {
    std::string text;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) text += '#';
        const Pile& column = columns[c];
        for (size_t i = 0; i < column.size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(column[i]->getIndex());
            text += column[i]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN ? ":1" : ":0";
        }
    }
    return text;
}

std::vector<std::string> PileText::splitPiles(const std::string& text, size_t count) {
    std::vector<std::string> pieces = engine::splitString(text, "#");
    if (pieces.size() != count) pieces.clear();
    return pieces;
}

int PileText::readNumber(const std::string& text, PileReading reading) {
    if (!reading.wholeNumbers) return KVUndo::textToInt(text);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number has to fill the whole text: "12x" stops before the end and gives 0, where the
    // looser reading above gives 12.
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

KVCard* PileText::takeCard(Pile& pool, int index) {
    // Pool entries are dereferenced unchecked, so the pool must hold no null.
    auto it = std::find_if(pool.begin(), pool.end(),
                           [index](const KVCard* card) { return card->getIndex() == index; });
    if (it == pool.end()) return nullptr;
    KVCard* card = *it;
    pool.erase(it);
    return card;
}

PileText::Pile PileText::takePile(const std::string& text, Pile& pool, PileReading reading,
                                  size_t most) {
    Pile cards;
    for (const std::string& piece : engine::splitString(text, ",")) {
        // Checked before takeCard, so no card beyond the limit leaves the pool; skipped pieces
        // don't count towards it.
        if (cards.size() >= most) break;
        if (KVCard* card = takeCard(pool, readNumber(piece, reading))) cards.push_back(card);
    }
    return cards;
}

std::vector<PileText::ColumnEntry> PileText::takeColumn(const std::string& text, Pile& pool,
                                                        PileReading reading) {
    std::vector<ColumnEntry> entries;
    for (const std::string& piece : engine::splitString(text, ",")) {
        const std::vector<std::string> parts = engine::splitString(piece, ":");
        const bool hasFlag = parts.size() >= 2;
        // Skipping comes before takeCard, so the card of a rejected entry stays in the pool.
        // "12:1:9" is rejected here, but with looseEntries it gives card 12 face up.
        if (!reading.looseEntries && parts.size() != 2) continue;
        KVCard* card = takeCard(pool, readNumber(parts[0], reading));
        if (!card) continue;
        bool open = false;
        if (hasFlag)
            open = reading.wholeNumbers ? parts[1] == "1" : readNumber(parts[1], reading) == 1;
        entries.push_back({card, open});
    }
    return entries;
}
