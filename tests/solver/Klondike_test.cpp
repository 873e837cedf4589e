#include "solver/Klondike.h"

#include <gtest/gtest.h>

#include "solver/Search.h"

using CardRules::indexOf;
using solver::KlondikeGame;
using solver::KlondikeMove;
using solver::KlondikePosition;

namespace {
constexpr int S = 1, C = 2, D = 3, H = 4;
std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

// Columns 0-3 end in K S, 8 H, 8 D, (empty); the stock holds 7 C, 5 S, 9 D, 2 H, A H.
KlondikePosition table() {
    KlondikePosition s;
    s.columns[0].push(indexOf(13, S));
    s.columns[1].push(indexOf(4, C));
    s.columns[1].down = 1;
    s.columns[1].push(indexOf(8, H));
    s.columns[2].push(indexOf(8, D));
    for (int card : {indexOf(7, C), indexOf(5, S), indexOf(9, D), indexOf(2, H), indexOf(1, H)})
        s.stock.push(card);
    return s;
}
}  // namespace

// A fourth card turned sends the oldest waste card under the stock; the order of the round
// never changes, so positions a few taps apart share their key once the waste is full.
TEST(KlondikeGame, StockTapsTurnTheRound) {
    const KlondikeGame game;
    KlondikePosition s = table();
    const KlondikeMove tap{KlondikeMove::StockTap};
    for (int i = 0; i < 3; ++i) game.apply(s, tap);
    ASSERT_EQ(s.waste.size, 3);
    const auto full = game.key(s);
    game.apply(s, tap);
    EXPECT_EQ(s.waste.size, 3);
    EXPECT_EQ(s.waste.at(0), indexOf(5, S));
    EXPECT_EQ(s.stock.top(), indexOf(7, C));  // the oldest went under the stock
    EXPECT_EQ(game.key(s), full);

    KlondikePosition fresh = table();
    KlondikePosition once = fresh;
    game.apply(once, tap);
    EXPECT_NE(game.key(fresh), game.key(once));  // a waste not yet full is not the same
}

// A waste card moves only by a tap: home when it fits, else the leftmost accepting column.
// An empty column takes only a king.
TEST(KlondikeGame, WasteTapsAndEmptyColumns) {
    const KlondikeGame game;
    KlondikePosition s = table();
    s.home[H - 1] = 1;  // the A H is home, so the 2 H fits there
    s.stock.size = 4;
    const KlondikeMove tap{KlondikeMove::StockTap};
    for (int i = 0; i < 4; ++i) game.apply(s, tap);  // waste: 5 S, 9 D, 2 H
    ASSERT_EQ(s.waste.at(2), indexOf(2, H));
    struct Case {
        int slot, to;
        bool legal;
    };
    const Case cases[] = {
        {2, KlondikeMove::kHome, true},
        {2, 3, false},  // the 2 H goes home, nowhere else
        {1, 3, false},  // the 9 D needs a black 10: none
        {0, 3, false},  // the 5 S on the gap: kings only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const KlondikeMove m{KlondikeMove::WasteTap, u8(c.slot), u8(c.to), 0,
                             u8(s.waste.at(c.slot))};
        EXPECT_EQ(game.legal(s, m), c.legal);
    }
    const KlondikeMove king{KlondikeMove::ColumnToColumn, 2, 3, 1, u8(indexOf(8, D))};
    EXPECT_FALSE(game.legal(s, king));
    // The 7 C fits both red 8s: a tap takes it to the leftmost, column 1.
    KlondikePosition t = table();
    const KlondikeMove seven{KlondikeMove::WasteTap, 0, 1, 1, u8(indexOf(7, C))};
    EXPECT_TRUE(game.legal(t, seven));
    EXPECT_FALSE(game.legal(t, KlondikeMove{KlondikeMove::WasteTap, 0, 2, 1, u8(indexOf(7, C))}));
}

// A waste play found after stock taps becomes those taps and the play in the line, and the
// line replays move by move.
TEST(KlondikeGame, ExpandsWastePlaysIntoTaps) {
    const KlondikeGame game;
    const KlondikePosition s = table();
    const KlondikeMove play{KlondikeMove::WasteTap, 2, 3, 3, u8(indexOf(9, D))};
    ASSERT_FALSE(game.legal(s, play));  // the 9 D has no black 10 to go to
    const KlondikeMove seven{KlondikeMove::WasteTap, 0, 1, 1, u8(indexOf(7, C))};
    const auto line = game.expand({seven});
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].kind, KlondikeMove::StockTap);
    EXPECT_EQ(line[1].count, 0);
    KlondikePosition t = s;
    for (const auto& m : line) {
        ASSERT_TRUE(game.legal(t, m));
        game.apply(t, m);
    }
    EXPECT_EQ(t.columns[1].top(), indexOf(7, C));
}
