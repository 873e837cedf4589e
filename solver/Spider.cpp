/*
 * Gives a search the rules of Spider: the moves a position allows, what a move does to it, and a
 * hash and a score to compare positions by. moves() lists candidates, apply() plays one in place
 * and then clears completed runs, and the position passed in carries all the game's state. key()
 * and moves() must agree on the pruning mode, because moves() drops some moves only where key()
 * ignores column order.
 */
#include "solver/Spider.h"

#include <algorithm>
#include <span>

namespace solver {

using CardRules::columnTakes;
using CardRules::Joining;
using CardRules::kSpiderColumns;
using CardRules::rankOfIndex;
using CardRules::suitOfIndex;

namespace {

// The same-suit run on top of the column's face-up cards (what can go home as one).
int suitedRun(const Pile<60>& col) { return col.runLength(Joining::SameSuit); }

// The face-up cards are copied out because endsInCompleteRun takes one contiguous span; face-down
// cards are left out and so never count towards a run. The thirteen cards are dropped, not stored,
// so the caller has to record the run.
bool sendCompleteRunHome(Pile<60>& col) {
    const int up = col.faceUpCount();
    if (up < static_cast<int>(CardRules::kCompleteRunLength)) return false;
    int faceUp[60];
    for (int i = 0; i < up; ++i) faceUp[i] = col.at(col.down + i);
    if (!CardRules::endsInCompleteRun(std::span<const int>(faceUp, static_cast<std::size_t>(up)),
                                      Joining::SameSuit))
        return false;
    for (std::size_t i = 0; i < CardRules::kCompleteRunLength; ++i) col.pop();
    col.turnTop();
    return true;
}

}  // namespace

// The move names its deepest card, which must still lie there: with 8 cards and a count of 3 that
// is index 5. This turns down a move made for another position.
bool SpiderGame::legal(const State& s, const Move& m) const {
    if (m.kind == Move::Deal) return s.stockPiles > 0;
    if (m.from >= 10 || m.to >= 10 || m.from == m.to) return false;
    const auto& col = s.columns[m.from];
    if (m.count < 1 || m.count > col.runLength(Joining::AnySuit)) return false;
    const int card = col.at(col.size - m.count);
    return card == m.card && columnTakes(kSpiderColumns, s.columns[m.to].top(), card) &&
           s.columns[m.to].size + m.count <= 60;
}

void SpiderGame::apply(State& s, const Move& m) const {
    if (m.kind == Move::Deal) {
        // The count is lowered first and then serves as the index: with 5 piles left, stock[4] is
        // dealt. The move must be legal, as an empty stock is not tested here.
        const auto& pile = s.stock[--s.stockPiles];
        for (int c = 0; c < 10; ++c) s.columns[c].push(pile[c]);
    } else {
        auto& from = s.columns[m.from];
        auto& to = s.columns[m.to];
        // Copied deepest card first while the source is still whole, which keeps the run in order;
        // popping first would lose the cards.
        for (int i = from.size - m.count; i < from.size; ++i) to.push(from.at(i));
        for (int i = 0; i < m.count; ++i) from.pop();
        from.turnTop();
    }
    // A deal can complete runs in several columns, and a removal changes what lies face up, so the
    // columns are scanned until a pass removes nothing.
    for (bool again = true; again;) {
        again = false;
        for (auto& col : s.columns) {
            if (sendCompleteRunHome(col)) {
                ++s.runsHome;
                again = true;
            }
        }
    }
}

int SpiderGame::runsCompletedBy(const State& s, const Move& m) const {
    State after = s;
    apply(after, m);
    return after.runsHome - s.runsHome;
}

std::uint64_t SpiderGame::key(const State& s) const {
    std::array<std::uint64_t, 10> cols;
    for (int c = 0; c < 10; ++c) cols[c] = pileKey(s.columns[c]);
    // A deal gives each column its own card, so columns are interchangeable only once the
    // stock is gone.
    if (s.stockPiles == 0 && mPruning != Pruning::Plain) std::sort(cols.begin(), cols.end());
    std::uint64_t h = 0x9ce484222325cbf2ULL;
    for (auto k : cols) h = mix(h, k);
    // The number of piles is enough: no move alters their cards, so within one search it tells
    // exactly which are left.
    h = mix(h, s.stockPiles);
    return mix(h, s.runsHome);
}

void SpiderGame::moves(const State& s, std::vector<Move>& out) const {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const bool fast = mPruning == Pruning::Fast;
    // Without a stock the keys sort the columns: a whole column into a gap, or a run into a
    // second gap, reaches a position already keyed.
    const bool alike = s.stockPiles == 0 && mPruning != Pruning::Plain;
    std::vector<std::pair<int, Move>> scored;
    for (int c = 0; c < 10; ++c) {
        const auto& col = s.columns[c];
        if (col.empty()) continue;
        const int run = col.runLength(Joining::AnySuit);
        const int suited = suitedRun(col);
        bool gapTried = false;
        for (int n = 1; n <= run; ++n) {
            const int card = col.at(col.size - n);
            // Also guards the reads at size - n - 1 below: for a whole face-up run that index is a
            // face-down card, or -1 in a column without any.
            const bool whole = n == col.faceUpCount();
            // A run resting on a card one rank higher gains nothing by moving onto another
            // such card, unless it leaves one of another suit for one of its own: shuffling
            // runs between parents is what makes Spider's search space explode.
            const bool onParent =
                !whole &&
                CardRules::isOneBelow(rankOfIndex(card), rankOfIndex(col.at(col.size - n - 1)));
            const bool onOwnSuit =
                onParent && suitOfIndex(col.at(col.size - n - 1)) == suitOfIndex(card);
            const bool uncovers = whole && col.down > 0;
            const bool breaksSuit =
                n < col.faceUpCount() &&
                CardRules::joins(Joining::SameSuit, card, col.at(col.size - n - 1));
            for (int t = 0; t < 10; ++t) {
                if (t == c) continue;
                const auto& target = s.columns[t];
                if (!columnTakes(kSpiderColumns, target.top(), card)) continue;
                if (target.size + n > 60) continue;
                int score = 0;
                if (fast && onParent && !target.empty() &&
                    (onOwnSuit || suitOfIndex(target.top()) != suitOfIndex(card)))
                    continue;
                if (target.empty()) {
                    if (n == col.size && (fast || alike)) continue;  // a whole column to a gap
                    if (alike && gapTried) continue;
                    score = uncovers ? 300 : (n >= suited ? 40 : 0);
                } else {
                    const bool sameSuit = suitOfIndex(target.top()) == suitOfIndex(card);
                    // Three cards that uncover a face-down card and land on their own suit score
                    // 200 + 300 + 250 + 3 = 753. Two cards split off a longer suited run onto
                    // another suit score 200 - 250 + 2 - 150 = -198.
                    score = 200 + (sameSuit ? 300 : 0) + (uncovers ? 250 : 0) +
                            (n == col.size ? 150 : 0) - (breaksSuit ? 250 : 0) + n;
                    if (n < suited && !sameSuit) score -= 150;
                }
                // Adds 0 to 96, so only moves less than 97 points apart can change places.
                if (mRules.shuffle)
                    score += static_cast<int>(
                        mix(mRules.shuffle, (c << 16) ^ (t << 8) ^ n ^ (s.stockPiles << 24)) % 97);
                scored.push_back({score, {Move::ColumnToColumn, u8(c), u8(t), u8(n), u8(card)}});
            }
            if (alike)
                for (int t = 0; t < 10; ++t)
                    if (s.columns[t].empty()) gapTried = true;
        }
    }
    // At 100 a deal ranks below an ordinary build (200 and up) and above parking a run in a gap
    // (40 or 0), unless shuffling lifts the latter.
    if (s.stockPiles > 0) scored.push_back({100, {Move::Deal, 0, 0, 10, 0}});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, m] : scored) out.push_back(m);
}

// A weighted sum, not a count of moves. A fresh deal with 44 cards face down and 5 stock piles
// gives 208 + 176 + 0 + 25 = 409; a won table gives 0. Breaks are counted from the second face-up
// card, so face-down cards are never compared.
int SpiderGame::estimate(const State& s) const {
    int down = 0, breaks = 0;
    for (const auto& col : s.columns) {
        down += col.down;
        for (int i = col.down + 1; i < col.size; ++i)
            if (!CardRules::joins(Joining::SameSuit, col.at(i), col.at(i - 1))) ++breaks;
    }
    return 2 * (104 - 13 * s.runsHome) + 4 * down + 3 * breaks + 5 * s.stockPiles;
}

// Tests the card count and that no place holds index 0; how often a card occurs and which suits
// are used is not looked at. A fresh deal passes with 54 cards in columns and 50 in the stock.
bool wellFormed(const SpiderPosition& s, SpiderRules rules) {
    std::array<int, 53> seen{};
    int total = 13 * s.runsHome;
    for (const auto& col : s.columns)
        for (int i = 0; i < col.size; ++i, ++total) ++seen[col.at(i)];
    for (int p = 0; p < s.stockPiles; ++p)
        for (int c = 0; c < 10; ++c, ++total) ++seen[s.stock[p][c]];
    (void)rules;
    return total == 104 && seen[0] == 0;
}

}  // namespace solver
