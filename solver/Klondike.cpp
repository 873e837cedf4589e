#include "solver/Klondike.h"

#include <algorithm>

#include "solver/Foundations.h"

namespace solver {

using CardRules::columnTakes;
using CardRules::indexOf;
using CardRules::kKlondikeColumns;
using CardRules::kNoCard;
using CardRules::rankOfIndex;
using CardRules::suitOfIndex;

namespace {

int leftmostColumn(const KlondikePosition& s, int card) {
    for (int c = 0; c < 7; ++c)
        if (columnTakes(kKlondikeColumns, s.columns[c].top(), card)) return c;
    return -1;
}

void removeWaste(KlondikePosition& s, int slot) {
    for (int i = slot; i + 1 < s.waste.size; ++i) s.waste.cards[i] = s.waste.cards[i + 1];
    --s.waste.size;
}

void tapStock(KlondikePosition& s) {
    const int card = s.stock.at(0);
    for (int i = 0; i + 1 < s.stock.size; ++i) s.stock.cards[i] = s.stock.cards[i + 1];
    --s.stock.size;
    if (s.waste.size == 3) {
        s.stock.push(s.waste.at(0));
        removeWaste(s, 0);
    }
    s.waste.push(card);
}

// Whether a card outside column `col` could be put on `card`: one rank lower in the other
// colour, face up in another column, in the stock round or home.
bool wanted(const KlondikePosition& s, int card, int col) {
    const int rank = rankOfIndex(card);
    if (rank == 1) return false;
    for (int suit = 1; suit <= 4; ++suit) {
        if (!CardRules::alternateColour(suit, suitOfIndex(card))) continue;
        const int want = indexOf(rank - 1, suit);
        if (s.home[suit - 1] == rank - 1) return true;
        for (int i = 0; i < s.stock.size; ++i)
            if (s.stock.at(i) == want) return true;
        for (int i = 0; i < s.waste.size; ++i)
            if (s.waste.at(i) == want) return true;
        for (int c = 0; c < 7; ++c) {
            if (c == col) continue;
            const auto& other = s.columns[c];
            for (int i = other.down; i < other.size; ++i)
                if (other.at(i) == want) return true;
        }
    }
    return false;
}

}  // namespace

int KlondikeGame::wasteTarget(const State& s, int slot) const {
    if (slot < 0 || slot >= s.waste.size) return -1;
    const int card = s.waste.at(slot);
    if (goesHome(s, card)) return Move::kHome;
    return leftmostColumn(s, card);
}

bool KlondikeGame::legal(const State& s, const Move& m) const {
    switch (m.kind) {
        case Move::StockTap:
            return !s.stock.empty();
        case Move::WasteTap: {
            if (m.count > 0 && s.stock.empty()) return false;
            State t = s;
            for (int i = 0; i < m.count; ++i) tapStock(t);
            return m.from < t.waste.size && t.waste.at(m.from) == m.card &&
                   wasteTarget(t, m.from) == (m.to == Move::kHome ? int(Move::kHome) : m.to);
        }
        case Move::ColumnToColumn: {
            if (m.from >= 7 || m.to >= 7 || m.from == m.to) return false;
            const auto& col = s.columns[m.from];
            if (m.count < 1 || m.count > col.faceUpCount()) return false;
            const int card = col.at(col.size - m.count);
            return card == m.card && columnTakes(kKlondikeColumns, s.columns[m.to].top(), card);
        }
        case Move::ColumnToFoundation:
            return m.from < 7 && s.columns[m.from].faceUpCount() > 0 &&
                   s.columns[m.from].top() == m.card && goesHome(s, m.card);
        case Move::FoundationToColumn:
            return m.card != kNoCard && homeTop(s, suitOfIndex(m.card)) == m.card &&
                   leftmostColumn(s, m.card) == m.to;
    }
    return false;
}

void KlondikeGame::apply(State& s, const Move& m) const {
    switch (m.kind) {
        case Move::StockTap:
            tapStock(s);
            break;
        case Move::WasteTap: {
            for (int i = 0; i < m.count; ++i) tapStock(s);
            const int card = s.waste.at(m.from);
            removeWaste(s, m.from);
            if (m.to == Move::kHome)
                ++s.home[suitOfIndex(card) - 1];
            else
                s.columns[m.to].push(card);
            break;
        }
        case Move::ColumnToColumn: {
            auto& from = s.columns[m.from];
            auto& to = s.columns[m.to];
            for (int i = from.size - m.count; i < from.size; ++i) to.push(from.at(i));
            for (int i = 0; i < m.count; ++i) from.pop();
            from.turnTop();
            break;
        }
        case Move::ColumnToFoundation:
            ++s.home[suitOfIndex(s.columns[m.from].pop()) - 1];
            s.columns[m.from].turnTop();
            break;
        case Move::FoundationToColumn:
            --s.home[suitOfIndex(m.card) - 1];
            s.columns[m.to].push(m.card);
            break;
    }
}

void KlondikeGame::settle(State& s, std::vector<Move>& made) const {
    // A card goes home by itself when the safe-home rule allows (README: a line that keeps
    // it out can keep it home instead, a tap that then lands elsewhere being dragged on);
    // the plain search makes no such move.
    if (mPruning == Pruning::Plain) return;
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    for (bool again = true; again;) {
        again = false;
        for (int c = 0; c < 7; ++c) {
            const int card = s.columns[c].top();
            if (card != kNoCard && s.columns[c].faceUpCount() > 0 && goesHome(s, card) &&
                safeHome(s, card)) {
                Move m{Move::ColumnToFoundation, u8(c), 0, 1, u8(card)};
                apply(s, m);
                made.push_back(m);
                again = true;
            }
        }
        for (int i = 0; i < s.waste.size; ++i) {
            const int card = s.waste.at(i);
            if (goesHome(s, card) && safeHome(s, card)) {
                Move m{Move::WasteTap, u8(i), Move::kHome, 0, u8(card)};
                apply(s, m);
                made.push_back(m);
                again = true;
                break;
            }
        }
    }
}

std::uint64_t KlondikeGame::key(const State& s) const {
    // Column order stays: taps pick the leftmost accepting column.
    std::uint64_t h = 0x2325cbf29ce48422ULL;
    for (const auto& col : s.columns) h = mix(h, pileKey(col));
    // Every card of the round can be brought into the window and tapped at any time, and
    // taps only turn the round (see moves()), so the round's cyclic order is the position;
    // the plain search keys stock and waste exactly.
    // With a full waste and a stock, taps only turn the round and come back to where they
    // began: those positions reach each other, so they are one for every search (the plain
    // one then plays from all of them, see moves()). The fast and sound searches go further
    // and key by the round's cyclic order alone (see moves()).
    const bool cycle = s.waste.size == 3 && !s.stock.empty();
    const bool byRound = mPruning == Pruning::Plain ? cycle : true;
    if (byRound) {
        // Stock taps never change the cards' round order (stock front to back, then the
        // waste oldest to newest); they only move the window of three along it. With a full
        // waste every turn of the round is a few taps away, so the round alone is the key.
        std::uint8_t round[28];
        int n = 0;
        for (int i = 0; i < s.stock.size; ++i) round[n++] = s.stock.cards[i];
        for (int i = 0; i < 3; ++i) round[n++] = s.waste.cards[i];
        const int start = static_cast<int>(std::min_element(round, round + n) - round);
        h = mix(h, 0xfeed);
        for (int i = 0; i < n; ++i) h = mix(h, round[(start + i) % n]);
    } else {
        h = mix(h, pileKey(s.stock));
        h = mix(h, pileKey(s.waste));
    }
    for (auto r : s.home) h = mix(h, r);
    return h;
}

void KlondikeGame::moves(const State& s, std::vector<Move>& out) const {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const bool fast = mPruning == Pruning::Fast;
    std::vector<std::pair<int, Move>> scored;
    auto add = [&](int score, Move m) {
        if (mShuffle)
            score += static_cast<int>(
                mix(mShuffle, (m.kind << 24) ^ (m.from << 16) ^ (m.to << 8) ^ m.card) % 61);
        scored.push_back({score, m});
    };
    for (int c = 0; c < 7; ++c) {
        const auto& col = s.columns[c];
        const int up = col.faceUpCount();
        if (up == 0) continue;
        if (goesHome(s, col.top()))
            add(1000 + (up == 1 && col.down ? 50 : 0),
                {Move::ColumnToFoundation, u8(c), 0, 1, u8(col.top())});
        for (int n = 1; n <= up; ++n) {
            const int card = col.at(col.size - n);
            const bool whole = n == up;
            // Lifting part of a run only helps when the card it uncovers can then go home or
            // (for every other restart) take a card from elsewhere: a judgement, so the fast
            // search's alone.
            if (fast && !whole && !goesHome(s, col.at(col.size - n - 1)) &&
                (mShuffle % 2 == 0 || !wanted(s, col.at(col.size - n - 1), c)))
                continue;
            for (int t = 0; t < 7; ++t) {
                if (t == c || !columnTakes(kKlondikeColumns, s.columns[t].top(), card)) continue;
                // A king from a gap to a gap only reorders the columns (which taps see).
                if (fast && s.columns[t].empty() && whole && col.down == 0) continue;
                int score = whole ? (col.down ? 500 + 10 * col.down : 300) : 50;
                if (!whole && goesHome(s, col.at(col.size - n - 1))) score = 400;
                add(score, {Move::ColumnToColumn, u8(c), u8(t), u8(n), u8(card)});
            }
        }
    }
    // Every card of the stock round can be played: tap until it shows, then tap it. Each
    // card is offered once, at the fewest taps that show it: a tap turns the round without
    // changing its cyclic order (stock front to back, then the waste oldest to newest), and
    // every card of the round comes into the window of three, so the cards left after the
    // play stand in the same cyclic order whichever taps showed it, and such positions are
    // one under the sound key. The plain search taps the stock as a move of its own.
    if (mPruning == Pruning::Plain && !(s.waste.size == 3 && !s.stock.empty())) {
        if (!s.stock.empty()) add(0, {Move::StockTap, 0, 0, 1, 0});
        for (int i = 0; i < s.waste.size; ++i)
            if (const int target = wasteTarget(s, i); target >= 0)
                add(target == Move::kHome ? 900 : 450,
                    {Move::WasteTap, u8(i), u8(target), 0, u8(s.waste.at(i))});
    } else if (mPruning == Pruning::Plain) {
        // One key stands for every turn of the round (key()), so its moves are theirs
        // together: every waste slot after every number of taps round the cycle.
        State t = s;
        const int rounds = s.stock.size + s.waste.size;
        for (int taps = 0; taps < rounds; ++taps) {
            if (taps > 0) tapStock(t);
            for (int i = 0; i < t.waste.size; ++i)
                if (const int target = wasteTarget(t, i); target >= 0)
                    add((target == Move::kHome ? 900 : 450) - taps,
                        {Move::WasteTap, u8(i), u8(target), u8(taps), u8(t.waste.at(i))});
        }
    } else {
        State t = s;
        std::array<bool, 53> offered{};
        const int rounds = s.stock.empty() ? 0 : s.stock.size + s.waste.size;
        for (int taps = 0; taps <= rounds; ++taps) {
            if (taps > 0) tapStock(t);
            for (int i = 0; i < t.waste.size; ++i) {
                const int card = t.waste.at(i);
                if (offered[card]) continue;
                const int target = wasteTarget(t, i);
                if (target < 0) continue;
                offered[card] = true;
                const int score = (target == Move::kHome ? 900 : 450) - taps;
                add(score, {Move::WasteTap, u8(i), u8(target), u8(taps), u8(card)});
            }
            if (t.stock.empty()) break;
        }
    }
    for (int suit = 1; suit <= 4; ++suit) {
        const int card = homeTop(s, suit);
        if (card == kNoCard) continue;
        if (const int t = leftmostColumn(s, card); t >= 0)
            add(20, {Move::FoundationToColumn, 0, u8(t), 1, u8(card)});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, m] : scored) out.push_back(m);
}

std::vector<KlondikeMove> KlondikeGame::expand(const std::vector<Move>& line) const {
    std::vector<Move> out;
    for (Move m : line) {
        if (m.kind == Move::WasteTap) {
            for (int i = 0; i < m.count; ++i) out.push_back({Move::StockTap, 0, 0, 1, 0});
            m.count = 0;
        }
        out.push_back(m);
    }
    return out;
}

int KlondikeGame::estimate(const State& s) const {
    int down = 0;
    for (const auto& col : s.columns) down += col.down;
    return 3 * (52 - s.homeCount()) + 5 * down + (s.stock.size + s.waste.size) / 2;
}

bool wellFormed(const KlondikePosition& s) {
    std::array<int, 53> seen{};
    for (const auto& col : s.columns)
        for (int i = 0; i < col.size; ++i) ++seen[col.at(i)];
    for (int i = 0; i < s.stock.size; ++i) ++seen[s.stock.at(i)];
    for (int i = 0; i < s.waste.size; ++i) ++seen[s.waste.at(i)];
    for (int suit = 1; suit <= 4; ++suit)
        for (int r = 1; r <= s.home[suit - 1]; ++r) ++seen[indexOf(r, suit)];
    for (int i = 1; i <= 52; ++i)
        if (seen[i] != 1) return false;
    return seen[0] == 0;
}

}  // namespace solver
