#include "solver/Solver.h"

#include <gtest/gtest.h>

#include "tools/solver/MsDeal.h"

using CardRules::indexOf;
using solver::Limits;
using solver::Rules;
using solver::Solver;
using solver::TableCards;
using solver::Verdict;

namespace {
constexpr int S = 1, H = 4;

std::vector<int> suitFromAce(int suit, int upTo = 13) {
    std::vector<int> out;
    for (int r = 1; r <= upTo; ++r) out.push_back(indexOf(r, suit));
    return out;
}

// Klondike two moves from a win: everything home but the K S (column 0) and the K H,
// which lies face down under the Q S in column 1.
TableCards nearlyWon() {
    TableCards t;
    t.columns.resize(7);
    t.columns[0].cards = {indexOf(13, S)};
    t.columns[1].cards = {indexOf(13, H), indexOf(12, S)};
    t.columns[1].faceDown = 1;
    t.foundations = {suitFromAce(S, 11), suitFromAce(2), suitFromAce(3), suitFromAce(H, 12)};
    return t;
}
}  // namespace

// The line found is the rules' own: replayed by the move checker, it ends in a win.
TEST(Solver, WinsAndGivesTheLine) {
    Solver solver;
    EXPECT_NE(solver.start(Rules::Klondike, nearlyWon()), Verdict::Invalid);
    EXPECT_EQ(solver.finish(), Verdict::Won);
    const auto& line = std::get<std::vector<solver::KlondikeMove>>(solver.line());
    std::string error;
    const auto start = solver::toPosition(Rules::Klondike, nearlyWon(), error);
    ASSERT_TRUE(start) << error;
    EXPECT_TRUE(solver::replayWins(solver::KlondikeGame{},
                                   std::get<solver::KlondikePosition>(*start), line));
    EXPECT_EQ(solver.lineLength(), line.size());
}

// A table the solver cannot take gets an error and never a verdict.
TEST(Solver, RefusesTablesThatAreNotPositions) {
    struct Case {
        const char* what;
        void (*damage)(TableCards&);
    };
    const Case cases[] = {
        {"a card in two piles", [](TableCards& t) { t.columns[2].cards = {indexOf(13, S)}; }},
        {"a card missing", [](TableCards& t) { t.columns[0].cards.clear(); }},
        {"not a card", [](TableCards& t) { t.columns[0].cards = {53}; }},
        {"more face down than cards", [](TableCards& t) { t.columns[1].faceDown = 3; }},
        {"six columns", [](TableCards& t) { t.columns.pop_back(); }},
        {"a foundation out of order",
         [](TableCards& t) { std::swap(t.foundations[1][0], t.foundations[1][1]); }},
        {"two foundations of one suit",
         [](TableCards& t) {
             t.foundations[0] = suitFromAce(2, 1);
             t.foundations[1].erase(t.foundations[1].begin());
         }},
        {"a waste of four",
         [](TableCards& t) {
             t.waste = {t.foundations[2][12], t.foundations[2][11], t.foundations[2][10],
                        t.foundations[2][9]};
             t.foundations[2].resize(9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableCards t = nearlyWon();
        c.damage(t);
        Solver solver;
        EXPECT_EQ(solver.start(Rules::Klondike, t), Verdict::Invalid);
        EXPECT_FALSE(solver.error().empty());
        EXPECT_EQ(solver.advance(std::chrono::milliseconds(1)), Verdict::Invalid);
        EXPECT_EQ(solver.nodes(), 0u);
    }
}

// Classic deal #11982 has no win by the textbook rules; the sound search proves it, and
// the plain search (transposition table only) proves it again.
TEST(Solver, ProvesALossAndRechecksIt) {
    Solver solver;
    solver.start(Rules::FreeCellTextbook, solver::Position{solver::msDeal(11982)},
                 Limits{.nodes = 5'000'000, .seconds = 120, .bytes = 512u << 20});
    EXPECT_EQ(solver.finish(), Verdict::Lost);
    EXPECT_FALSE(solver.disagreed());
}

// Work comes in bounded slices, budgets always end a search, and cancel frees it.
TEST(Solver, SlicesBudgetsAndCancel) {
    const solver::Position deal{solver::msDeal(11982)};
    Solver solver;
    solver.start(Rules::FreeCellTextbook, deal);
    EXPECT_EQ(solver.step(100), Verdict::Searching);
    EXPECT_GE(solver.nodes(), 100u);
    EXPECT_LE(solver.nodes(), 100u + 256u);
    EXPECT_GT(solver.bytes(), 0u);
    solver.cancel();
    EXPECT_EQ(solver.verdict(), Verdict::Idle);
    EXPECT_EQ(solver.bytes(), 0u);

    struct Case {
        const char* what;
        Limits limits;
    };
    const Case cases[] = {
        {"positions", Limits{.nodes = 3'000}},
        {"memory", Limits{.bytes = 1u << 20}},
        {"time", Limits{.seconds = 0.001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solver.start(Rules::FreeCellTextbook, deal, c.limits);
        EXPECT_EQ(solver.finish(), Verdict::Unknown);
        EXPECT_EQ(solver.bytes(), 0u);  // an ended search keeps only its answer
    }
    EXPECT_EQ(solver.start(Rules::Klondike, deal), Verdict::Invalid);  // a FreeCell position
}
