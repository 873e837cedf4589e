#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/Pile.h"
#include "solver/Search.h"

namespace solver {

// Spider as this game plays it, with 1, 2 or 4 suits in its 104 cards: any movable run
// (one rank lower each, suits not compared) goes onto a card one rank higher or into an
// empty column; a touch on the stock deals its next pile of ten, one card to each column,
// whatever the columns hold; a king-to-ace run of one suit on top of a column leaves for a
// foundation by itself.
struct SpiderRules {
    int suits = 4;  // 1, 2 or 4: only the cards differ, the rules are one
    // Nonzero: moves of near scores are tried in another order, so that restarts of the
    // search do not all sink into the same hopeless subtree.
    std::uint64_t shuffle = 0;
};

struct SpiderPosition {
    std::array<Pile<60>, 10> columns;
    std::array<std::array<std::uint8_t, 10>, 5> stock{};  // pile p, card c goes to column c
    std::uint8_t stockPiles = 0;                          // piles left; dealt from the highest
    std::uint8_t runsHome = 0;                            // completed runs on the foundations
};

struct SpiderMove {
    enum Kind : std::uint8_t {
        ColumnToColumn,  // `count` cards from column `from` onto column `to`
        Deal,            // the stock's next pile
    };
    Kind kind;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t count = 1;
    std::uint8_t card = 0;
    bool operator==(const SpiderMove&) const = default;
};

class SpiderGame {
public:
    using State = SpiderPosition;
    using Move = SpiderMove;
    static constexpr std::uint64_t kRestarts = 50;

    explicit SpiderGame(SpiderRules rules = {}, Pruning pruning = Pruning::Fast)
        : mRules(rules), mPruning(pruning) {}

    void settle(State&, std::vector<Move>&) const {}  // the game itself moves the runs home
    bool won(const State& state) const { return state.runsHome == 8; }
    std::uint64_t key(const State& state) const;
    void moves(const State& state, std::vector<Move>& out) const;
    // The move, then what the game does by itself: completed runs go home, and the card
    // under them turns up.
    void apply(State& state, const Move& move) const;
    int estimate(const State& state) const;
    bool legal(const State& state, const Move& move) const;
    // How many completed runs `move` sends home (for pacing a replay).
    int runsCompletedBy(const State& state, const Move& move) const;

private:
    SpiderRules mRules;
    Pruning mPruning;
};

bool wellFormed(const SpiderPosition& position, SpiderRules rules);

}  // namespace solver
