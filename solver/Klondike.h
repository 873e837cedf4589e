#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/Pile.h"
#include "solver/Search.h"

namespace solver {

// Klondike as this game plays it: one card turned from the stock at a time onto a waste of
// at most three (a fourth sends the oldest back under the stock, so the stock never needs
// turning over), any of the three waste cards playable by a tap (home if it fits, else the
// leftmost accepting column), any face-up column card with the cards above it dragged onto
// a column, a foundation's top card tapped back onto the leftmost accepting column, and an
// empty column taking only a king.
struct KlondikePosition {
    std::array<Pile<24>, 7> columns;
    Pile<28> stock;                      // front card first: the next one turned
    Pile<3> waste;                       // oldest first
    std::array<std::uint8_t, 4> home{};  // cards home per suit

    int homeCount() const { return home[0] + home[1] + home[2] + home[3]; }
};

struct KlondikeMove {
    enum Kind : std::uint8_t {
        StockTap,            // the stock's front card to the waste
        WasteTap,            // after `count` stock taps, waste card `from` (slot) to where a
                             // tap sends it: `to` (the search's moves; lines are expanded)
        ColumnToColumn,      // `count` cards from column `from` onto column `to`
        ColumnToFoundation,  // top card of column `from`
        FoundationToColumn,  // foundation top `card` onto column `to`, by a tap
    };
    static constexpr std::uint8_t kHome = 255;  // a waste tap's `to` when the card goes home
    Kind kind;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t count = 1;
    std::uint8_t card = 0;
    bool operator==(const KlondikeMove&) const = default;
};

class KlondikeGame {
public:
    using State = KlondikePosition;
    using Move = KlondikeMove;
    static constexpr std::uint64_t kRestarts = 20;

    // `shuffle` nonzero: moves of near scores are tried in another order, for restarts.
    explicit KlondikeGame(Pruning pruning = Pruning::Fast, std::uint64_t shuffle = 0)
        : mPruning(pruning), mShuffle(shuffle) {}

    void settle(State& state, std::vector<Move>& made) const;
    bool won(const State& state) const { return state.homeCount() == 52; }
    std::uint64_t key(const State& state) const;
    void moves(const State& state, std::vector<Move>& out) const;
    void apply(State& state, const Move& move) const;
    int estimate(const State& state) const;
    bool legal(const State& state, const Move& move) const;
    // Where a tap sends waste card `slot`: kHome, a column, or -1 for nowhere.
    int wasteTarget(const State& state, int slot) const;
    // The line with every waste play's stock taps made moves of their own, as a player
    // makes them.
    std::vector<Move> expand(const std::vector<Move>& line) const;

private:
    Pruning mPruning;
    std::uint64_t mShuffle = 0;
};

bool wellFormed(const KlondikePosition& position);

}  // namespace solver
