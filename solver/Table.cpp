/*
 * Turns the card lists of a game table into a position the searches can work on, and checks that a
 * position holds a proper deck. toPosition() first checks the shape of the input pile by pile
 * while copying it, then passes the result to wellFormed(), which counts the cards across all
 * piles. The first problem found ends the work and leaves its text in error; on success error is
 * not touched, so only the return value tells the outcome.
 */
#include "solver/Table.h"

#include <array>

namespace solver {

using CardRules::indexOf;

namespace {

// Index 0 is not a card; free cells use it for an empty place.
bool isCard(int card) { return card >= 1 && card <= 52; }

// Expects an empty pile and fills it bottom card first. On failure the pile may be left partly
// filled, so the caller has to discard it.
template <int N>
bool fill(Pile<N>& pile, const TableCards::Column& column, std::string& error) {
    // Checked before any push so that the pile's fixed array cannot overflow. In these returns the
    // comma operator stores the message first and then yields false.
    if (column.cards.size() > static_cast<std::size_t>(N))
        return error = "a column holds more cards than the game allows", false;
    // faceDown is a signed int from outside, so both ends are tested before it is narrowed to a
    // byte. With 5 cards, 0 to 5 are accepted, and 4 leaves just the top card face up.
    if (column.faceDown < 0 || column.faceDown > static_cast<int>(column.cards.size()))
        return error = "a column has more face-down cards than cards", false;
    for (int card : column.cards) {
        if (!isCard(card)) return error = "a column holds something that is not a card", false;
        pile.push(card);
    }
    pile.down = static_cast<std::uint8_t>(column.faceDown);
    return true;
}

// For piles without face-down cards: down is left as it was, and checkKlondike later insists that
// it is 0. The word in what goes into the message, as in "the stock holds too many cards".
template <int N>
bool fillCards(Pile<N>& pile, const std::vector<int>& cards, const char* what, std::string& error) {
    if (cards.size() > static_cast<std::size_t>(N))
        return error = std::string("the ") + what + " holds too many cards", false;
    for (int card : cards) {
        if (!isCard(card))
            return error = std::string("the ") + what + " holds something that is not a card",
                   false;
        pile.push(card);
    }
    return true;
}

// Foundation counts per suit from piles that each hold one suit from the ace up.
bool readHome(const std::vector<std::vector<int>>& goals, std::array<std::uint8_t, 4>& home,
              std::string& error) {
    if (goals.size() > 4) return error = "more than four foundations", false;
    for (const auto& goal : goals) {
        if (goal.empty()) continue;
        if (!isCard(goal.front()))
            return error = "a foundation holds something that is not a card", false;
        // The bottom card decides the suit, so the piles may come in any order. Place i must then
        // hold rank i + 1 of that suit; an ace, two and three of suit 2 end as home[1] = 3. The
        // test for i >= 13 comes first, so no rank above the king is asked for.
        const int suit = CardRules::suitOfIndex(goal.front());
        for (std::size_t i = 0; i < goal.size(); ++i)
            if (i >= 13 || goal[i] != indexOf(static_cast<int>(i) + 1, suit))
                return error = "a foundation is not one suit from the ace up", false;
        // A filled entry is at least 1, because empty piles were skipped, so nonzero means the
        // suit was already seen. This relies on home coming in as zeros.
        if (home[suit - 1] != 0) return error = "two foundations hold one suit", false;
        home[suit - 1] = static_cast<std::uint8_t>(goal.size());
    }
    return true;
}

// Each of the 52 cards once: on the table or home.
bool onceEach(const std::array<int, 53>& seen, std::string& error) {
    // The lowest faulty index decides the message: if one card is doubled and another missing, the
    // one with the smaller index is reported.
    for (int i = 1; i <= 52; ++i) {
        if (seen[i] > 1) return error = "a card lies in two places", false;
        if (seen[i] == 0) return error = "a card is missing", false;
    }
    return true;
}

// The indices go straight into seen, so the pile must have passed pileSane first.
template <int N>
void count(const Pile<N>& pile, std::array<int, 53>& seen) {
    for (int i = 0; i < pile.size; ++i) ++seen[pile.at(i)];
}

// Foundations keep only a height, so their cards are rebuilt from it: a height of 3 marks the ace,
// two and three. Heights above 13 must be turned down before this runs.
void countHome(const std::array<std::uint8_t, 4>& home, std::array<int, 53>& seen) {
    for (int suit = 1; suit <= 4; ++suit)
        for (int r = 1; r <= home[suit - 1]; ++r) ++seen[indexOf(r, suit)];
}

template <int N>
bool pileSane(const Pile<N>& pile) {
    // The size has to be checked before the loop, which would otherwise read past the pile's N
    // places.
    if (pile.size > N || pile.down > pile.size) return false;
    for (int i = 0; i < pile.size; ++i)
        if (!isCard(pile.at(i))) return false;
    return true;
}

// Ranges are tested before anything is counted, since the counting indexes by card. The length of
// the waste is not limited here beyond its capacity; the limit of three belongs to toPosition.
bool checkKlondike(const KlondikePosition& s, std::string& error) {
    for (const auto& col : s.columns)
        if (!pileSane(col)) return error = "a column is damaged", false;
    if (!pileSane(s.stock) || !pileSane(s.waste) || s.stock.down || s.waste.down)
        return error = "the stock or the waste is damaged", false;
    for (auto h : s.home)
        if (h > 13) return error = "a foundation holds more than a suit", false;
    std::array<int, 53> seen{};
    for (const auto& col : s.columns) count(col, seen);
    count(s.stock, seen);
    count(s.waste, seen);
    countHome(s.home, seen);
    return onceEach(seen, error);
}

bool checkFreeCell(const FreeCellPosition& s, std::string& error) {
    for (const auto& col : s.columns)
        if (!pileSane(col) || col.down) return error = "a column is damaged", false;
    for (auto h : s.home)
        if (h > 13) return error = "a foundation holds more than a suit", false;
    std::array<int, 53> seen{};
    for (const auto& col : s.columns) count(col, seen);
    for (int c : s.cells) {
        // Zero means an empty cell, so it is passed over and not counted.
        if (c && !isCard(c)) return error = "a free cell holds something that is not a card", false;
        if (c) ++seen[c];
    }
    countHome(s.home, seen);
    return onceEach(seen, error);
}

bool checkSpider(const SpiderPosition& s, int suits, std::string& error) {
    for (const auto& col : s.columns)
        if (!pileSane(col)) return error = "a column is damaged", false;
    // The first two limits keep the loops below inside the stock array and the run count possible.
    // The third catches pairs that are fine alone but not together, such as 5 piles and 5 runs: 50
    // + 65 = 115 cards.
    if (s.stockPiles > 5 || s.runsHome > 8 || s.stockPiles * 10 + s.runsHome * 13 > 104)
        return error = "the stock or the foundations are damaged", false;
    std::array<int, 53> seen{};
    for (const auto& col : s.columns) count(col, seen);
    for (int p = 0; p < s.stockPiles; ++p)
        for (int c = 0; c < 10; ++c) {
            const int card = s.stock[p][c];
            if (!isCard(card)) return error = "the stock holds something that is not a card", false;
            ++seen[card];
        }
    // The deck: 104 cards in `suits` suits, each card of them 8 / suits times. Home runs are
    // whole suits, so what is left on the table may be uneven by whole runs only.
    int total = 13 * s.runsHome;
    for (int i = 1; i <= 52; ++i) total += seen[i];
    if (total != 104) return error = "the table does not hold 104 cards", false;
    // One suit gives 8 copies of a card, two give 4 and four give 2, so suits must not be 0. The
    // count is an upper limit, because completed runs are known only by number and their cards are
    // absent from seen.
    const int copies = 8 / suits;
    int suitsSeen = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        bool used = false;
        for (int r = 1; r <= 13; ++r) {
            const int n = seen[indexOf(r, suit)];
            if (n > copies) return error = "a card lies in more places than the deck has it", false;
            used = used || n > 0;
        }
        suitsSeen += used;
    }
    // Fewer suits than dealt are fine, since all runs of a suit may have gone home. Which of the
    // four suits are used does not matter.
    if (suitsSeen > suits) return error = "cards of more suits than this game deals", false;
    return true;
}

}  // namespace

// The type held by the variant picks the check; rules only tells how many suits a Spider deck has.
// Textbook and ordinary rules therefore share one check.
bool wellFormed(Rules rules, const Position& position, std::string& error) {
    if (const auto* k = std::get_if<KlondikePosition>(&position)) return checkKlondike(*k, error);
    if (const auto* f = std::get_if<FreeCellPosition>(&position)) return checkFreeCell(*f, error);
    return checkSpider(std::get<SpiderPosition>(position), spiderSuits(rules), error);
}

std::optional<Position> toPosition(Rules rules, const TableCards& t, std::string& error) {
    Position out;
    switch (rules) {
        case Rules::Klondike:
        case Rules::KlondikeTextbook: {
            KlondikePosition s;
            if (t.columns.size() != 7) return error = "Klondike has seven columns", std::nullopt;
            for (int c = 0; c < 7; ++c)
                if (!fill(s.columns[c], t.columns[c], error)) return std::nullopt;
            // Tested apart from fillCards, which limits a pile only by its capacity.
            if (t.waste.size() > 3) return error = "the waste holds more than three", std::nullopt;
            if (!fillCards(s.stock, t.stock, "stock", error) ||
                !fillCards(s.waste, t.waste, "waste", error) ||
                !readHome(t.foundations, s.home, error))
                return std::nullopt;
            out = s;
            break;
        }
        case Rules::FreeCell:
        case Rules::FreeCellTextbook: {
            FreeCellPosition s;
            if (t.columns.size() != 8) return error = "FreeCell has eight columns", std::nullopt;
            for (int c = 0; c < 8; ++c) {
                if (t.columns[c].faceDown != 0)
                    return error = "FreeCell has no face-down cards", std::nullopt;
                if (!fill(s.columns[c], t.columns[c], error)) return std::nullopt;
            }
            // Checked before the copy because the position has four cells. The list names occupied
            // cells only: a 0 in it is refused as not a card.
            if (t.cells.size() > 4) return error = "more than four free-cell cards", std::nullopt;
            for (std::size_t i = 0; i < t.cells.size(); ++i) {
                if (!isCard(t.cells[i]))
                    return error = "a free cell holds something that is not a card", std::nullopt;
                s.cells[i] = static_cast<std::uint8_t>(t.cells[i]);
            }
            if (!readHome(t.foundations, s.home, error)) return std::nullopt;
            out = s;
            break;
        }
        case Rules::Spider1:
        case Rules::Spider2:
        case Rules::Spider4: {
            SpiderPosition s;
            if (t.columns.size() != 10) return error = "Spider has ten columns", std::nullopt;
            for (int c = 0; c < 10; ++c)
                if (!fill(s.columns[c], t.columns[c], error)) return std::nullopt;
            if (t.stockPiles.size() > 5)
                return error = "the stock holds more than five piles", std::nullopt;
            for (const auto& pile : t.stockPiles) {
                if (pile.size() != 10) return error = "a stock pile is not ten cards", std::nullopt;
                for (int c = 0; c < 10; ++c) {
                    if (!isCard(pile[c]))
                        return error = "the stock holds something that is not a card", std::nullopt;
                    // stockPiles is the index of the pile being filled and goes up only once all
                    // ten cards are in. The input order is kept, so the last pile listed is the
                    // first one dealt.
                    s.stock[s.stockPiles][c] = static_cast<std::uint8_t>(pile[c]);
                }
                ++s.stockPiles;
            }
            for (const auto& goal : t.foundations) {
                if (goal.empty()) continue;
                if (goal.size() != 13)
                    return error = "a foundation is not a whole run", std::nullopt;
                // The run may be listed in any order: thirteen cards of one suit with no rank
                // repeated must be all thirteen ranks. isCard comes first in the test so that suit
                // and rank are taken only from real cards. Only the number of runs is kept, not
                // their suits.
                std::array<bool, 14> rank{};
                for (int card : goal) {
                    if (!isCard(card) ||
                        CardRules::suitOfIndex(card) != CardRules::suitOfIndex(goal.front()) ||
                        rank[CardRules::rankOfIndex(card)])
                        return error = "a foundation is not a whole run of one suit", std::nullopt;
                    rank[CardRules::rankOfIndex(card)] = true;
                }
                ++s.runsHome;
            }
            out = s;
            break;
        }
    }
    // The checks so far saw one pile at a time; a card that is missing or lies in two piles shows
    // only when the whole table is counted.
    if (!wellFormed(rules, out, error)) return std::nullopt;
    return out;
}

// Returns string literals, so the caller never frees them. The textbook Klondike case leaves the
// switch to reach the final return, which gives every path a value.
const char* rulesName(Rules rules) {
    switch (rules) {
        case Rules::Klondike:
            return "klondike";
        case Rules::Spider1:
            return "spider1";
        case Rules::Spider2:
            return "spider2";
        case Rules::Spider4:
            return "spider4";
        case Rules::FreeCell:
            return "freecell";
        case Rules::FreeCellTextbook:
            return "freecell-textbook";
        case Rules::KlondikeTextbook:
            break;
    }
    return "klondike-textbook";
}

// Rules other than the first two Spider ones give 4, so the result is never 0 and checkSpider can
// divide by it.
int spiderSuits(Rules rules) {
    return rules == Rules::Spider1 ? 1 : rules == Rules::Spider2 ? 2 : 4;
}

}  // namespace solver
