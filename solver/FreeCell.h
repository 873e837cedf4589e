#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/Pile.h"
#include "solver/Search.h"

namespace solver {

// FreeCell positions and moves, under the game's own rules or the textbook ones.
//
// The game: any movable run goes onto a column as one move, whatever its length; a free-cell
// card is only sent by a tap, which takes it to the lowest accepting foundation, else the
// lowest accepting column; a foundation's top card comes back, also by a tap, to the lowest
// accepting column. Textbook: runs are limited to (free cells + 1) x 2^(empty columns), a
// free-cell card goes to any accepting column, and foundation cards stay home.
struct FreeCellRules {
    bool textbook = false;
};

struct FreeCellPosition {
    std::array<Pile<24>, 8> columns;
    std::array<std::uint8_t, 4> cells{};  // card indices, 0 for an empty cell; order not kept
    std::array<std::uint8_t, 4> home{};   // cards home per suit (suit 1..4 at 0..3)

    int homeCount() const { return home[0] + home[1] + home[2] + home[3]; }
    int freeCells() const;
    int emptyColumns() const;
};

struct FreeCellMove {
    enum Kind : std::uint8_t {
        ColumnToColumn,      // `count` cards from column `from` onto column `to`
        ColumnToCell,        // top card of column `from`
        ColumnToFoundation,  // top card of column `from`
        CellToColumn,        // card `card` from a free cell onto column `to`
        CellToFoundation,    // card `card` from a free cell
        FoundationToColumn,  // top card of suit `card`'s foundation onto column `to`
    };
    Kind kind;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t count = 1;
    std::uint8_t card = 0;  // the moved (bottom) card
    bool operator==(const FreeCellMove&) const = default;
};

std::string describe(const FreeCellMove& move);

class FreeCellGame {
public:
    using State = FreeCellPosition;
    using Move = FreeCellMove;

    // How the best-first search weighs cards out, cards above lower ones, cards in free
    // cells, empty columns and the depth of the next cards home. Hard deals yield to one
    // weighing or another, so the search tries several in turn.
    using Weights = std::array<int, 5>;
    static constexpr std::array<Weights, 4> kWeighings{
        {{4, 2, 2, 3, 1}, {5, 3, 3, 4, 2}, {4, 1, 2, 3, 2}, {3, 2, 1, 1, 0}}};

    explicit FreeCellGame(FreeCellRules rules = {}, Weights weights = kWeighings[0],
                          Pruning pruning = Pruning::Fast)
        : mRules(rules), mWeights(weights), mPruning(pruning) {}

    void settle(State& state, std::vector<Move>& made) const;
    bool won(const State& state) const { return state.homeCount() == 52; }
    std::uint64_t key(const State& state) const;
    void moves(const State& state, std::vector<Move>& out) const;
    // The legal moves unordered, for the best-first search (its estimate orders them).
    void successors(const State& state, std::vector<Move>& out) const { generate(state, out); }
    void apply(State& state, const Move& move) const;
    int estimate(const State& state) const;
    bool legal(const State& state, const Move& move) const;
    // The longest run a move onto column `to` may carry.
    int runLimit(const State& state, int to) const;

private:
    void generate(const State& state, std::vector<Move>& out) const;
    FreeCellRules mRules;
    Weights mWeights;
    Pruning mPruning;
};

// Checks a position holds the 52 cards once each.
bool wellFormed(const FreeCellPosition& position);

}  // namespace solver
