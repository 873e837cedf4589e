/*
 * Supplies the solver with what it needs to search FreeCell: listing moves, making them, keying
 * positions and rating them. generate lists the candidates; successors hands them out as they
 * come, while moves tries each on a copy and sorts by score. apply carries a move out, settle then
 * makes the home moves that cost nothing, and legal checks a single move without generating the
 * rest. The rule set and the pruning mode steer generate, settle and key together: key may ignore
 * column order only under the condition where generate treats columns as interchangeable, so
 * change the two in step.
 */
#include "solver/FreeCell.h"

#include <algorithm>

#include "solver/Foundations.h"

namespace solver {

using CardRules::columnTakes;
using CardRules::indexOf;
using CardRules::kFreeCellColumns;
using CardRules::kNoCard;
using CardRules::rankOfIndex;
using CardRules::suitOfIndex;

namespace {

void sendHome(FreeCellPosition& s, int card) { ++s.home[suitOfIndex(card) - 1]; }

// How far the next card of each suit lies from play: the cards above it in its column.
int distance(const FreeCellPosition& s) {
    // Indexed by card, 1 to 52. In a column of 7 cards, the one at position 2 from the bottom has
    // 7 - 1 - 2 = 4 cards above it.
    std::array<std::uint8_t, 53> above{};  // 0: not in a column (or on top)
    for (const auto& col : s.columns)
        for (int i = 0; i < col.size; ++i)
            above[col.at(i)] = static_cast<std::uint8_t>(col.size - 1 - i);
    int total = 0;
    // A suit with 13 cards home has no next card and adds nothing.
    for (int suit = 1; suit <= 4; ++suit)
        if (s.home[suit - 1] < 13) total += above[indexOf(s.home[suit - 1] + 1, suit)];
    return total;
}

// This is the tap rule's choice of column, shared by legal and generate so that they agree. Only
// the number decides: an empty column 2 is chosen before a fitting card in column 5. The result is
// -1 when no column accepts the card.
int lowestTakingColumn(const FreeCellPosition& s, int card) {
    for (int c = 0; c < 8; ++c)
        if (columnTakes(kFreeCellColumns, s.columns[c].top(), card)) return c;
    return -1;
}

}  // namespace

int FreeCellPosition::freeCells() const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), 0));
}

int FreeCellPosition::emptyColumns() const {
    return static_cast<int>(
        std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.empty(); }));
}

// Columns are printed counting from 0, and a card appears as its index, not as rank and suit.
std::string describe(const FreeCellMove& m) {
    const std::string card = std::to_string(m.card);
    switch (m.kind) {
        case FreeCellMove::ColumnToColumn:
            return std::to_string(m.count) + " from column " + std::to_string(m.from) +
                   " to column " + std::to_string(m.to);
        case FreeCellMove::ColumnToCell:
            return "column " + std::to_string(m.from) + " to a cell";
        case FreeCellMove::ColumnToFoundation:
            return "column " + std::to_string(m.from) + " home";
        case FreeCellMove::CellToColumn:
            return "cell " + card + " to column " + std::to_string(m.to);
        case FreeCellMove::CellToFoundation:
            return "cell " + card + " home";
        case FreeCellMove::FoundationToColumn:
            return "foundation " + card + " to column " + std::to_string(m.to);
    }
    return "?";
}

// An empty target cannot also serve as a staging place, so it is not counted. With 2 free cells
// and 1 empty column, a run onto an occupied column may hold (2 + 1) << 1 = 6 cards, but a run
// into that empty column only 3 << 0 = 3. An empty target is itself among the counted columns, so
// the shift never becomes negative.
int FreeCellGame::runLimit(const State& s, int to) const {
    if (!mRules.textbook) return 52;
    int empty = s.emptyColumns();
    if (s.columns[to].empty()) --empty;
    return (s.freeCells() + 1) << empty;
}

bool FreeCellGame::legal(const State& s, const Move& m) const {
    switch (m.kind) {
        case Move::ColumnToColumn: {
            if (m.from >= 8 || m.to >= 8 || m.from == m.to) return false;
            const auto& col = s.columns[m.from];
            if (m.count < 1 || m.count > col.runLength(CardRules::Joining::AlternateColour))
                return false;
            if (m.count > runLimit(s, m.to)) return false;
            // The bottom card of the moved run must match the card named in the move, which
            // rejects a move recorded for a different position.
            const int card = col.at(col.size - m.count);
            return card == m.card && columnTakes(kFreeCellColumns, s.columns[m.to].top(), card);
        }
        case Move::ColumnToCell:
            return m.from < 8 && !s.columns[m.from].empty() && s.columns[m.from].top() == m.card &&
                   s.freeCells() > 0;
        case Move::ColumnToFoundation:
            return m.from < 8 && !s.columns[m.from].empty() && s.columns[m.from].top() == m.card &&
                   goesHome(s, m.card);
        case Move::CellToColumn: {
            if (m.to >= 8 || std::find(s.cells.begin(), s.cells.end(), m.card) == s.cells.end())
                return false;
            if (mRules.textbook)
                return columnTakes(kFreeCellColumns, s.columns[m.to].top(), m.card);
            // A tap: home first, else the lowest accepting column.
            return !goesHome(s, m.card) && lowestTakingColumn(s, m.card) == m.to;
        }
        case Move::CellToFoundation:
            return std::find(s.cells.begin(), s.cells.end(), m.card) != s.cells.end() &&
                   goesHome(s, m.card);
        case Move::FoundationToColumn: {
            if (mRules.textbook || m.card == kNoCard) return false;
            const int suit = suitOfIndex(m.card);
            // When no column accepts the card the helper gives -1, which the unsigned m.to can
            // never equal, so the move is refused.
            return homeTop(s, suit) == m.card && lowestTakingColumn(s, m.card) == m.to;
        }
    }
    return false;
}

// Nothing is checked here: the move must be legal in this very position. A cell move, for example,
// writes through the result of std::find without testing that an entry was found.
void FreeCellGame::apply(State& s, const Move& m) const {
    switch (m.kind) {
        case Move::ColumnToColumn: {
            auto& from = s.columns[m.from];
            auto& to = s.columns[m.to];
            // Copies the run from its bottom card up, so its order is kept, and only then removes
            // it from the source.
            for (int i = from.size - m.count; i < from.size; ++i) to.push(from.at(i));
            for (int i = 0; i < m.count; ++i) from.pop();
            from.turnTop();
            break;
        }
        case Move::ColumnToCell:
            *std::find(s.cells.begin(), s.cells.end(), 0) =
                static_cast<std::uint8_t>(s.columns[m.from].pop());
            s.columns[m.from].turnTop();
            break;
        case Move::ColumnToFoundation:
            sendHome(s, s.columns[m.from].pop());
            s.columns[m.from].turnTop();
            break;
        case Move::CellToColumn:
            *std::find(s.cells.begin(), s.cells.end(), m.card) = 0;
            s.columns[m.to].push(m.card);
            break;
        case Move::CellToFoundation:
            *std::find(s.cells.begin(), s.cells.end(), m.card) = 0;
            sendHome(s, m.card);
            break;
        case Move::FoundationToColumn:
            --s.home[suitOfIndex(m.card) - 1];
            s.columns[m.to].push(m.card);
            break;
    }
}

void FreeCellGame::settle(State& s, std::vector<Move>& made) const {
    // A card goes home by itself when nothing still out could want to lie on it (README);
    // the plain search makes no such move.
    if (mPruning == Pruning::Plain) return;
    // Under the game's rules foundation cards can return, so the stricter test applies. A red 6
    // then needs both black fives and the other red four home; in the textbook game the black
    // fives are enough.
    const bool comeBack = !mRules.textbook;
    // Sending one card home can uncover another or make the next rank playable, so the passes
    // repeat until one moves nothing.
    for (bool again = true; again;) {
        again = false;
        for (int c = 0; c < 8; ++c) {
            const int card = s.columns[c].top();
            if (card != kNoCard && goesHome(s, card) && safeHome(s, card, comeBack)) {
                Move m{Move::ColumnToFoundation, static_cast<std::uint8_t>(c), 0, 1,
                       static_cast<std::uint8_t>(card)};
                apply(s, m);
                // Each automatic move is recorded in the order made, so replaying the list gives
                // the same position.
                made.push_back(m);
                again = true;
            }
        }
        for (int i = 0; i < 4; ++i) {
            const int card = s.cells[i];
            if (card != kNoCard && goesHome(s, card) && safeHome(s, card, comeBack)) {
                Move m{Move::CellToFoundation, 0, 0, 1, static_cast<std::uint8_t>(card)};
                apply(s, m);
                made.push_back(m);
                again = true;
            }
        }
    }
}

std::uint64_t FreeCellGame::key(const State& s) const {
    std::array<std::uint64_t, 8> cols;
    for (int c = 0; c < 8; ++c) cols[c] = pileKey(s.columns[c]);
    // The textbook game never looks at column order; the game's taps choose the lowest
    // accepting column, so there the order is part of the position.
    if (mRules.textbook && mPruning != Pruning::Plain) std::sort(cols.begin(), cols.end());
    std::array<std::uint8_t, 4> cells = s.cells;
    // Which cell holds a card makes no difference to play, so positions that differ only in cell
    // order share a key.
    std::sort(cells.begin(), cells.end());
    std::uint64_t h = 0x84222325cbf29ce4ULL;
    for (auto k : cols) h = mix(h, k);
    for (auto c : cells) h = mix(h, c);
    for (auto r : s.home) h = mix(h, r);
    return h;
}

void FreeCellGame::generate(const State& s, std::vector<Move>& out) const {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    // Where the columns are interchangeable (textbook keys sort them) a whole column moved
    // into a gap, or a card into a second gap, reaches a position already keyed; elsewhere
    // the column order counts and every move is made.
    const bool alike = mRules.textbook && mPruning != Pruning::Plain;
    // Fast also leaves out moving a whole column into a gap under the game's own rules, although
    // the new column order would have a different key there.
    const bool skipWhole = alike || mPruning == Pruning::Fast;
    for (int c = 0; c < 8; ++c) {
        const auto& col = s.columns[c];
        if (col.empty()) continue;
        const int top = col.top();
        if (goesHome(s, top)) out.push_back({Move::ColumnToFoundation, u8(c), 0, 1, u8(top)});
        const int run = col.runLength(CardRules::Joining::AlternateColour);
        bool emptyTried = false;
        for (int t = 0; t < 8; ++t) {
            if (t == c) continue;
            const auto& target = s.columns[t];
            if (target.empty()) {
                if (emptyTried && alike) continue;
                emptyTried = true;
                const int limit = std::min(run, runLimit(s, t));
                // Each length up to the limit is a separate move, since a gap accepts any card as
                // the bottom of the run.
                for (int n = limit; n >= 1; --n) {
                    if (n == col.size && skipWhole) continue;
                    out.push_back(
                        {Move::ColumnToColumn, u8(c), u8(t), u8(n), u8(col.at(col.size - n))});
                }
                continue;
            }
            // Ranks in a run rise by one from its top card down, so at most one length fits an
            // occupied target. For a run of 8, 7, 6 and a fitting 9, lengths 1 and 2 offer the 6
            // and the 7, and length 3 offers the 8. The search stops there even if the limit
            // forbids that length, because a longer run could not fit either.
            for (int n = 1; n <= run; ++n) {
                const int card = col.at(col.size - n);
                if (columnTakes(kFreeCellColumns, target.top(), card)) {
                    if (n <= runLimit(s, t))
                        out.push_back({Move::ColumnToColumn, u8(c), u8(t), u8(n), u8(card)});
                    break;
                }
            }
        }
        if (s.freeCells() > 0) out.push_back({Move::ColumnToCell, u8(c), 0, 1, u8(top)});
    }
    for (int i = 0; i < 4; ++i) {
        const int card = s.cells[i];
        if (card == kNoCard) continue;
        if (goesHome(s, card)) {
            out.push_back({Move::CellToFoundation, 0, 0, 1, u8(card)});
            if (!mRules.textbook) continue;  // a tap sends it home, nowhere else
        }
        if (mRules.textbook) {
            bool emptyTried = false;
            for (int t = 0; t < 8; ++t) {
                if (!columnTakes(kFreeCellColumns, s.columns[t].top(), card)) continue;
                if (s.columns[t].empty()) {
                    if (emptyTried && alike) continue;
                    emptyTried = true;
                }
                out.push_back({Move::CellToColumn, 0, u8(t), 1, u8(card)});
            }
        } else if (const int t = lowestTakingColumn(s, card); t >= 0) {
            out.push_back({Move::CellToColumn, 0, u8(t), 1, u8(card)});
        }
    }
    // At most one move per suit, to the column a tap would choose, matching what legal accepts.
    if (!mRules.textbook) {
        for (int suit = 1; suit <= 4; ++suit) {
            const int card = homeTop(s, suit);
            if (card == kNoCard) continue;
            if (const int t = lowestTakingColumn(s, card); t >= 0)
                out.push_back({Move::FoundationToColumn, 0, u8(t), 1, u8(card)});
        }
    }
}

void FreeCellGame::moves(const State& s, std::vector<Move>& out) const {
    std::vector<Move> made;
    generate(s, made);
    // Most promising first: cards home, then building on cards, then what uses up space.
    std::vector<std::pair<int, Move>> scored;
    scored.reserve(made.size());
    for (const Move& m : made) {
        // The move is tried on a copy, so the score reflects the position it leads to, while the
        // bonuses below look at the columns as they were before it.
        State child = s;
        apply(child, m);
        int score = -8 * distance(child) + 4 * child.freeCells() + 6 * child.emptyColumns();
        switch (m.kind) {
            case Move::ColumnToFoundation:
            case Move::CellToFoundation:
                score += 1000;
                break;
            case Move::CellToColumn:
                score += s.columns[m.to].empty() ? 0 : 60;
                break;
            case Move::ColumnToColumn:
                // Building 3 cards onto an occupied column gives 40 + 2 * 3 = 46, and 30 more if
                // that clears the source column. A run into a gap gets no building bonus.
                score += s.columns[m.to].empty() ? 0 : 40 + 2 * m.count;
                if (s.columns[m.from].size == m.count) score += 30;
                break;
            case Move::ColumnToCell:
                score -= 10;
                break;
            case Move::FoundationToColumn:
                score -= 60;
                break;
        }
        scored.push_back({score, m});
    }
    // Equal scores keep the order in which generate listed them, so the result is repeatable.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, m] : scored) out.push_back(m);
}

int FreeCellGame::estimate(const State& s) const {
    // Cards still out, each card lying above a lower one of its column (it must move before
    // that one goes home), the room used up, and how deep the next card of each suit lies.
    int blocked = 0;
    for (const auto& col : s.columns) {
        // Starts above the king's 13, so the bottom card never counts as blocked. Reading upwards,
        // ranks 5, 9, 3, 4 give 2: the 9 lies above the 5, and the 4 above the 3.
        int lowest = 14;
        for (int i = 0; i < col.size; ++i) {
            const int rank = rankOfIndex(col.at(i));
            if (rank > lowest) ++blocked;
            lowest = std::min(lowest, rank);
        }
    }
    const auto& w = mWeights;
    // Lower is better, and the value can be negative: a won position has only its 8 empty columns
    // left to count, which gives -24 with the first weighing.
    return w[0] * (52 - s.homeCount()) + w[1] * blocked + w[2] * (4 - s.freeCells()) -
           w[3] * s.emptyColumns() + w[4] * distance(s);
}

bool wellFormed(const FreeCellPosition& s) {
    std::array<int, 53> seen{};
    for (const auto& col : s.columns)
        for (int i = 0; i < col.size; ++i) ++seen[col.at(i)];
    for (int c : s.cells)
        if (c) ++seen[c];
    for (int suit = 1; suit <= 4; ++suit)
        for (int r = 1; r <= s.home[suit - 1]; ++r) ++seen[indexOf(r, suit)];
    for (int i = 1; i <= 52; ++i)
        if (seen[i] != 1) return false;
    // Empty cells were skipped above, so a count at index 0 can only come from a column holding a
    // non-card.
    return seen[0] == 0;
}

}  // namespace solver
