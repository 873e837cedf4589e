#include "solver/KlondikeTextbook.h"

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

using State = TextbookKlondikePosition;
using Move = TextbookKlondikeMove;

int wasteTop(const State& s) { return s.turned ? s.round.at(s.turned - 1) : kNoCard; }

// Three more cards turned, or the waste turned back into the stock when it is empty.
void turn(State& s) {
    if (s.turned == s.round.size)
        s.turned = 0;
    else
        s.turned = static_cast<std::uint8_t>(std::min<int>(s.turned + 3, s.round.size));
}
void takeWasteTop(State& s) {
    for (int i = s.turned - 1; i + 1 < s.round.size; ++i) s.round.cards[i] = s.round.cards[i + 1];
    --s.round.size;
    --s.turned;
}
bool wanted(const State& s, int card, int col) {
    const int rank = rankOfIndex(card);
    if (rank == 1) return false;
    for (int suit = 1; suit <= 4; ++suit) {
        if (!CardRules::alternateColour(suit, suitOfIndex(card))) continue;
        const int want = indexOf(rank - 1, suit);
        if (s.home[suit - 1] == rank - 1) return true;
        for (int i = 0; i < s.round.size; ++i)
            if (s.round.at(i) == want) return true;
        for (int c = 0; c < 7; ++c) {
            if (c == col) continue;
            for (int i = s.columns[c].down; i < s.columns[c].size; ++i)
                if (s.columns[c].at(i) == want) return true;
        }
    }
    return false;
}
// Turning from a multiple of three (or from the end) comes back round to every such place.
bool onTheRound(const State& s) { return s.turned % 3 == 0 || s.turned == s.round.size; }
int roundLength(const State& s) { return (s.round.size + 2) / 3 + 1; }

}  // namespace

bool TextbookKlondikeGame::legal(const State& s, const Move& m) const {
    switch (m.kind) {
        case Move::WasteToColumn:
        case Move::WasteToFoundation: {
            State t = s;
            for (int i = 0; i < m.turns; ++i) turn(t);
            const int card = wasteTop(t);
            if (card == kNoCard || card != m.card) return false;
            if (m.kind == Move::WasteToFoundation) return goesHome(t, card);
            return m.to < 7 && columnTakes(kKlondikeColumns, t.columns[m.to].top(), card);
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
            return m.card != kNoCard && m.to < 7 && homeTop(s, suitOfIndex(m.card)) == m.card &&
                   columnTakes(kKlondikeColumns, s.columns[m.to].top(), m.card);
        case Move::Turn:
            return s.round.size > 0;
    }
    return false;
}

void TextbookKlondikeGame::apply(State& s, const Move& m) const {
    switch (m.kind) {
        case Move::WasteToColumn:
        case Move::WasteToFoundation: {
            for (int i = 0; i < m.turns; ++i) turn(s);
            const int card = wasteTop(s);
            takeWasteTop(s);
            if (m.kind == Move::WasteToFoundation)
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
        case Move::Turn:
            turn(s);
            break;
    }
}

void TextbookKlondikeGame::settle(State& s, std::vector<Move>& made) const {
    // A column card goes home by itself when the safe-home rule allows (README: a line
    // that keeps it out can keep it home instead); the plain search makes no such move.
    if (mPruning == Pruning::Plain) return;
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    for (bool again = true; again;) {
        again = false;
        for (int c = 0; c < 7; ++c) {
            const int card = s.columns[c].top();
            if (card != kNoCard && s.columns[c].faceUpCount() > 0 && goesHome(s, card) &&
                safeHome(s, card)) {
                Move m{Move::ColumnToFoundation, u8(c), 0, 1, 0, u8(card)};
                apply(s, m);
                made.push_back(m);
                again = true;
            }
        }
        // Never the waste's top card: taking a card off the waste shifts every later card's
        // place in the turns of three, so some could never come to the top again, and the
        // move that looked safe can throw away the only winning line.
    }
}

std::uint64_t TextbookKlondikeGame::key(const State& s) const {
    std::uint64_t h = 0x5cbf29ce48422230ULL;
    // Any card may go to any column that takes it, so the columns are interchangeable; the
    // plain search keeps their order.
    std::array<std::uint64_t, 7> cols;
    for (int c = 0; c < 7; ++c) cols[c] = pileKey(s.columns[c]);
    if (mPruning != Pruning::Plain) std::sort(cols.begin(), cols.end());
    for (auto k : cols) h = mix(h, k);
    h = mix(h, pileKey(s.round));
    // On the round every place of it is a few turns away and the turns come back to it, so
    // where the waste stands does not matter; off it (after a waste card was played) it does.
    h = mix(h, onTheRound(s) && mPruning != Pruning::Plain ? 0xff : s.turned);
    for (auto r : s.home) h = mix(h, r);
    return h;
}

void TextbookKlondikeGame::moves(const State& s, std::vector<Move>& out) const {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const bool fast = mPruning == Pruning::Fast;
    const bool plain = mPruning == Pruning::Plain;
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
                {Move::ColumnToFoundation, u8(c), 0, 1, 0, u8(col.top())});
        for (int n = 1; n <= up; ++n) {
            const int card = col.at(col.size - n);
            const bool whole = n == up;
            // A judgement (lifting part of a run only when the card it uncovers goes home,
            // or for every other restart, can take a card from elsewhere): the fast search's
            // alone.
            if (fast && !whole && !goesHome(s, col.at(col.size - n - 1)) &&
                (mShuffle % 2 == 0 || !wanted(s, col.at(col.size - n - 1), c)))
                continue;
            bool gapTried = false;
            for (int t = 0; t < 7; ++t) {
                if (t == c || !columnTakes(kKlondikeColumns, s.columns[t].top(), card)) continue;
                if (s.columns[t].empty() && !plain) {
                    // With interchangeable columns a king from a gap to a gap changes
                    // nothing, and one gap is as good as another.
                    if (whole && col.down == 0) continue;
                    if (gapTried) continue;
                    gapTried = true;
                }
                int score = whole ? (col.down ? 500 + 10 * col.down : 300) : 50;
                if (!whole && goesHome(s, col.at(col.size - n - 1))) score = 400;
                add(score, {Move::ColumnToColumn, u8(c), u8(t), u8(n), 0, u8(card)});
            }
        }
    }
    // Every waste top the turning can show, once each, at the fewest turns: a card shows
    // on top only when the waste ends at its place in the round, so every number of turns
    // that shows it leaves the same position once it is played. The plain search turns as
    // a move of its own.
    if (plain) {
        if (s.round.size > 0) add(0, {Move::Turn, 0, 0, 1, 0, 0});
        if (const int card = wasteTop(s); card != kNoCard) {
            if (goesHome(s, card)) add(900, {Move::WasteToFoundation, 0, 0, 1, 0, u8(card)});
            for (int c = 0; c < 7; ++c)
                if (columnTakes(kKlondikeColumns, s.columns[c].top(), card))
                    add(450, {Move::WasteToColumn, 0, u8(c), 1, 0, u8(card)});
        }
    } else {
        State t = s;
        std::array<bool, 53> offered{};
        const int turns = roundLength(s) * 2;
        for (int k = 0; k <= turns && t.round.size > 0; ++k) {
            if (k > 0) turn(t);
            const int card = wasteTop(t);
            if (card == kNoCard || offered[card]) continue;
            offered[card] = true;
            if (goesHome(t, card))
                add(900 - k, {Move::WasteToFoundation, 0, 0, 1, u8(k), u8(card)});
            for (int c = 0; c < 7; ++c) {
                if (!columnTakes(kKlondikeColumns, t.columns[c].top(), card)) continue;
                add(450 - k, {Move::WasteToColumn, 0, u8(c), 1, u8(k), u8(card)});
                if (t.columns[c].empty()) break;  // the gaps are alike
            }
        }
    }
    for (int suit = 1; suit <= 4; ++suit) {
        const int card = homeTop(s, suit);
        if (card == kNoCard) continue;
        for (int c = 0; c < 7; ++c)
            if (columnTakes(kKlondikeColumns, s.columns[c].top(), card))
                add(20, {Move::FoundationToColumn, 0, u8(c), 1, 0, u8(card)});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, m] : scored) out.push_back(m);
}

int TextbookKlondikeGame::estimate(const State& s) const {
    int down = 0;
    for (const auto& col : s.columns) down += col.down;
    return 3 * (52 - s.homeCount()) + 5 * down + s.round.size / 2;
}

}  // namespace solver
