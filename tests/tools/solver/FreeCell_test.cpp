#include "solver/FreeCell.h"

#include <gtest/gtest.h>

#include "solver/Search.h"
#include "tools/solver/Anchor.h"
#include "tools/solver/MsDeal.h"

using CardRules::indexOf;
using solver::FreeCellGame;
using solver::FreeCellMove;
using solver::FreeCellPosition;
using solver::FreeCellRules;

namespace {
constexpr int S = 1, C = 2, D = 3, H = 4;

std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

// Column 0 ends in the run K S, Q H, J C, 10 D, 9 S; `filled` other columns hold one king
// each; `cellsTaken` free cells hold a card.
FreeCellPosition runPosition(int cellsTaken, int filled) {
    FreeCellPosition s;
    for (int card : {indexOf(13, S), indexOf(12, H), indexOf(11, C), indexOf(10, D), indexOf(9, S)})
        s.columns[0].push(card);
    for (int c = 1; c <= filled; ++c) s.columns[c].push(indexOf(13, c % 2 ? H : C));
    for (int i = 0; i < cellsTaken; ++i) s.cells[i] = u8(indexOf(3 + i, S));
    return s;
}
}  // namespace

// The game moves any movable run; the textbook game only what its free cells and empty
// columns could carry one card at a time: (free cells + 1) x 2^(other empty columns).
TEST(FreeCellGame, RunLengthDependsOnTheRules) {
    struct Case {
        bool textbook;
        int freeCells;
        int emptyColumns;  // the target among them
        bool legal;        // moving the four cards Q H .. 9 S into an empty column
    };
    const Case cases[] = {
        {false, 0, 1, true}, {true, 0, 1, false}, {true, 1, 1, false},
        {true, 3, 1, true},  {true, 1, 2, true},  {true, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "textbook " << c.textbook << ", free cells "
                                        << c.freeCells << ", empty columns " << c.emptyColumns);
        const FreeCellPosition s = runPosition(4 - c.freeCells, 7 - c.emptyColumns);
        ASSERT_EQ(s.emptyColumns(), c.emptyColumns);
        const FreeCellGame game(FreeCellRules{c.textbook});
        const FreeCellMove m{FreeCellMove::ColumnToColumn, 0, 7, 4, u8(indexOf(12, H))};
        EXPECT_EQ(game.legal(s, m), c.legal);
    }
}

// In the game a free-cell card moves only by a tap: home when it fits, otherwise to the
// lowest accepting column; foundation cards come back the same way, and never in the
// textbook game.
TEST(FreeCellGame, TapsChooseTheDestinationInTheGame) {
    FreeCellPosition s;
    s.cells[0] = u8(indexOf(6, H));
    const int tops[8] = {indexOf(13, D), indexOf(13, H), indexOf(7, S),  indexOf(12, S),
                         indexOf(7, C),  indexOf(13, C), indexOf(12, D), indexOf(12, H)};
    for (int c = 0; c < 8; ++c) s.columns[c].push(tops[c]);
    s.home = {0, 0, 11, 4};  // diamonds up to the J D; hearts up to the 4
    const auto cellTo = [](int t) {
        return FreeCellMove{FreeCellMove::CellToColumn, 0, u8(t), 1, u8(indexOf(6, H))};
    };
    const FreeCellGame game;
    const FreeCellGame textbook(FreeCellRules{true});
    EXPECT_TRUE(game.legal(s, cellTo(2)));
    EXPECT_FALSE(game.legal(s, cellTo(4)));  // a tap never reaches the second 7
    EXPECT_TRUE(textbook.legal(s, cellTo(4)));

    const auto back = [](int t) {
        return FreeCellMove{FreeCellMove::FoundationToColumn, 0, u8(t), 1, u8(indexOf(11, D))};
    };
    EXPECT_TRUE(game.legal(s, back(3)));  // the lowest black queen
    EXPECT_FALSE(game.legal(s, back(5)));
    EXPECT_FALSE(textbook.legal(s, back(3)));

    s.home[H - 1] = 5;  // now the 6 H fits its foundation, and a tap sends it there
    EXPECT_FALSE(game.legal(s, cellTo(2)));
    EXPECT_TRUE(textbook.legal(s, cellTo(2)));
}

// A found line replays to a win through the move checker; a line with a move taken out
// does not.
TEST(FreeCellGame, SolvesAndReplays) {
    const FreeCellGame game(FreeCellRules{true});
    const FreeCellPosition start = solver::msDeal(164);
    const auto solution = solver::bestFirst(game, start, solver::Budget{});
    ASSERT_EQ(solution.outcome, solver::Outcome::Won);
    EXPECT_TRUE(solver::replayWins(game, start, solution.moves));
    auto broken = solution.moves;
    broken.erase(broken.begin() + static_cast<long>(broken.size() / 2));
    EXPECT_FALSE(solver::replayWins(game, start, broken));
}

// The classic anchor on a sample: #11982 cannot be won with four cells, its neighbours can.
TEST(FreeCellAnchor, FindsTheOneLostDealInASample) {
    const auto first = solver::runAnchor(1, 100, 2, solver::Budget{});
    EXPECT_TRUE(first.lost.empty());
    EXPECT_TRUE(first.unknown.empty());
    EXPECT_TRUE(first.badReplay.empty());
    const auto around = solver::runAnchor(11980, 11984, 2, solver::Budget{});
    EXPECT_EQ(around.lost, std::vector<unsigned>{11982});
    EXPECT_TRUE(around.unknown.empty());
    EXPECT_TRUE(around.badReplay.empty());
}
