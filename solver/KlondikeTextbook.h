#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/Pile.h"
#include "solver/Search.h"

namespace solver {

// Textbook Klondike, the rules the published winnability figures are for: three cards
// turned at a time, only the waste's top card playable, the waste turned back into the
// stock as often as wanted, foundation cards playable back onto the columns, an empty
// column taking only a king.
struct TextbookKlondikePosition {
    std::array<Pile<24>, 7> columns;
    // Stock and waste as one round: the waste bottom to top, then the stock from its next
    // card on. `turned` of them are on the waste; its top is round[turned - 1].
    Pile<24> round;
    std::uint8_t turned = 0;
    std::array<std::uint8_t, 4> home{};

    int homeCount() const { return home[0] + home[1] + home[2] + home[3]; }
};

struct TextbookKlondikeMove {
    enum Kind : std::uint8_t {
        WasteToColumn,       // after `turns` turns of three, the waste's top onto column `to`
        WasteToFoundation,   // after `turns` turns of three, the waste's top home
        ColumnToColumn,      // `count` cards from column `from` onto column `to`
        ColumnToFoundation,  // top card of column `from`
        FoundationToColumn,  // foundation top `card` onto column `to`
        Turn,                // three more cards turned, or the waste turned back
    };
    Kind kind;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t count = 1;
    std::uint8_t turns = 0;
    std::uint8_t card = 0;
};

class TextbookKlondikeGame {
public:
    using State = TextbookKlondikePosition;
    using Move = TextbookKlondikeMove;
    static constexpr std::uint64_t kRestarts = 20;

    // `shuffle` nonzero: moves of near scores are tried in another order, for restarts.
    explicit TextbookKlondikeGame(Pruning pruning = Pruning::Fast, std::uint64_t shuffle = 0)
        : mPruning(pruning), mShuffle(shuffle) {}

    void settle(State& state, std::vector<Move>& made) const;
    bool won(const State& state) const { return state.homeCount() == 52; }
    std::uint64_t key(const State& state) const;
    void moves(const State& state, std::vector<Move>& out) const;
    void apply(State& state, const Move& move) const;
    int estimate(const State& state) const;
    bool legal(const State& state, const Move& move) const;

private:
    Pruning mPruning;
    std::uint64_t mShuffle = 0;
};

}  // namespace solver
