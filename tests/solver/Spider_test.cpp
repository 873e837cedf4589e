#include "solver/Spider.h"

#include <gtest/gtest.h>

using CardRules::indexOf;
using solver::SpiderGame;
using solver::SpiderMove;
using solver::SpiderPosition;
using solver::SpiderRules;

namespace {
constexpr int S = 1, H = 4;
std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

// Column 0: a face-down 5 S under the K H and then Q..2 of `lowSuit`; column 1: the ace
// of `lowSuit` on a face-down 3 S.
SpiderPosition almostRun(int lowSuit) {
    SpiderPosition s;
    s.columns[0].push(indexOf(5, S));
    s.columns[0].down = 1;
    s.columns[0].push(indexOf(13, H));
    for (int r = 12; r >= 2; --r) s.columns[0].push(indexOf(r, lowSuit));
    s.columns[1].push(indexOf(3, S));
    s.columns[1].down = 1;
    s.columns[1].push(indexOf(1, lowSuit));
    return s;
}
}  // namespace

// A king-to-ace run of one suit leaves by itself and the card under it turns up; a run of
// mixed suits stays, though it moves as one.
TEST(SpiderGame, CompletedRunsGoHomeByThemselves) {
    for (int lowSuit : {H, S}) {
        SCOPED_TRACE(lowSuit);
        const SpiderGame game(SpiderRules{2});
        SpiderPosition s = almostRun(lowSuit);
        const SpiderMove ace{SpiderMove::ColumnToColumn, 1, 0, 1, u8(indexOf(1, lowSuit))};
        ASSERT_TRUE(game.legal(s, ace));
        EXPECT_EQ(game.runsCompletedBy(s, ace), lowSuit == H ? 1 : 0);
        game.apply(s, ace);
        if (lowSuit == H) {
            EXPECT_EQ(s.runsHome, 1);
            EXPECT_EQ(s.columns[0].size, 1);
            EXPECT_EQ(s.columns[0].down, 0);  // the 5 S turned up
        } else {
            EXPECT_EQ(s.runsHome, 0);
            EXPECT_EQ(s.columns[0].size, 14);
        }
        EXPECT_EQ(s.columns[1].down, 0);  // the 3 S under the ace turned up
    }
}

// A deal gives every column a card, empty ones too, from the last stock pile; runs follow
// rank alone.
TEST(SpiderGame, DealsToEveryColumnAndBuildsByRank) {
    const SpiderGame game(SpiderRules{4});
    SpiderPosition s;
    s.columns[0].push(indexOf(7, H));
    s.columns[2].push(indexOf(6, S));
    s.stockPiles = 2;
    for (int c = 0; c < 10; ++c) {
        s.stock[0][c] = u8(indexOf(1, S));
        s.stock[1][c] = u8(indexOf(c + 1, H));
    }
    const SpiderMove six{SpiderMove::ColumnToColumn, 2, 0, 1, u8(indexOf(6, S))};
    EXPECT_TRUE(game.legal(s, six));  // a 6 S on a 7 H
    EXPECT_FALSE(game.legal(s, SpiderMove{SpiderMove::ColumnToColumn, 0, 2, 1, u8(indexOf(7, H))}));
    game.apply(s, SpiderMove{SpiderMove::Deal});
    EXPECT_EQ(s.stockPiles, 1);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(s.columns[c].top(), indexOf(c + 1, H));
    }
}
