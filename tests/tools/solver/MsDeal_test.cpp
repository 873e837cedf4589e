/*
 * Checks one numbered deal card by card against a hand-written table, reading rows across the
 * columns and stopping early if the position is malformed.
 */
#include "tools/solver/MsDeal.h"

#include <gtest/gtest.h>

using CardRules::indexOf;

namespace {
constexpr int S = 1, C = 2, D = 3, H = 4;
}

// The published layout of deal #1: its first two rows and its last, short row.
TEST(MsDeal, DealsTheClassicNumberOne) {
    const solver::FreeCellPosition deal = solver::msDeal(1);
    ASSERT_TRUE(solver::wellFormed(deal));
    // Entry c belongs to column c, so column 0 holds J D at index 0, K D at 1 and 6 S at 6.
    const int firstRow[8] = {indexOf(11, D), indexOf(2, D), indexOf(9, H), indexOf(11, C),
                             indexOf(5, D),  indexOf(7, H), indexOf(7, C), indexOf(5, H)};
    const int secondRow[8] = {indexOf(13, D), indexOf(13, C), indexOf(9, S),  indexOf(5, S),
                              indexOf(1, D),  indexOf(12, C), indexOf(13, H), indexOf(3, H)};
    const int lastRow[4] = {indexOf(6, S), indexOf(9, C), indexOf(2, H), indexOf(6, H)};
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        // 52 cards over eight columns leave four extra: 4 x 7 + 4 x 6 = 52.
        EXPECT_EQ(deal.columns[c].size, c < 4 ? 7 : 6);
        EXPECT_EQ(deal.columns[c].at(0), firstRow[c]);
        EXPECT_EQ(deal.columns[c].at(1), secondRow[c]);
        if (c < 4) {
            EXPECT_EQ(deal.columns[c].at(6), lastRow[c]);
        }
        EXPECT_EQ(deal.columns[c].down, 0);
    }
}
