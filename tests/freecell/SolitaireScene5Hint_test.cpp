// The hint rules in their order, and the Hint button.
#include <algorithm>

#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

struct HintCase {
    const char* name;
    Stored table;
    int card;  // index of the hinted card, 0 for no hint
    // fromCol is a column, or the slot when the card comes from a free cell. toIndex counts
    // foundations, columns or free cells, depending on toState.
    int fromState, toState, fromCol, toIndex;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class HintRules : public FreeCellFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintRules, PickTheFirstRuleThatYieldsAMove) {
    const HintCase& c = GetParam();
    // The hint is read without pressing the button: opening the scene on the stored table already
    // fills these fields.
    start(c.table);
    EXPECT_EQ(scene->mHintFromState, c.fromState) << c.name;
    EXPECT_EQ(scene->mHintToState, c.toState) << c.name;
    // Without a hint the two states are the whole expectation; card, column and target index are
    // not looked at.
    if (c.card == 0) return;
    ASSERT_NE(scene->mHintCard, nullptr) << c.name;
    EXPECT_EQ(scene->mHintCard->getIndex(), c.card) << c.name;
    EXPECT_EQ(scene->mHintFromCol, c.fromCol) << c.name;
    EXPECT_EQ(scene->mHintToIndex, c.toIndex) << c.name;
}

std::string open1(int rank, char suit) { return openCol({card(rank, suit)}); }

// Jack or king below a low card in every column: nothing fits anywhere unless a case says so.
std::vector<std::string> stuck(const int tops[8]) {
    // Puts a low card on each blocker, so column 0 ends as the jack of spades under tops[0]. The
    // array must hold eight entries, as its length is not checked.
    auto cols = blocked({});
    for (int c = 0; c < 8; ++c) cols[c] += "," + std::to_string(tops[c]) + ":1";
    return cols;
}
// The black 7 in column 2 can take the red 6 waiting in free cell 1. No top card fits on another.
const int kTopsWith7C[8] = {card(2, 'S'), card(2, 'C'), card(7, 'C'), card(4, 'S'),
                            card(4, 'C'), card(2, 'H'), card(2, 'D'), card(4, 'H')};
// Same tops with a red 7, which refuses the red 6, and the black 5 is not next in rank. With the
// free cells full as well, nothing can move.
const int kTopsWith7D[8] = {card(2, 'S'), card(2, 'C'), card(7, 'D'), card(4, 'S'),
                            card(4, 'C'), card(2, 'H'), card(2, 'D'), card(4, 'H')};

constexpr int W = KVCard::STATE_WASTE, O = KVCard::STATE_COLUMN_OPEN, F = KVCard::STATE_FOUNDATION;

// Fields left out of Stored keep their defaults, so a case names just the cards it needs. The
// first two cases offer two candidates each and expect the later slot or column. In the free cell
// to column case one slot is still empty, yet the 6 is expected to come down rather than a top
// card to go up.
INSTANTIATE_TEST_SUITE_P(
    InOrder, HintRules,
    ::testing::Values(
        HintCase{"free cell to foundation, the later slot wins",
                 Stored{.goals = {"1", "40"},
                        .cells = list({card(9, 'D'), card(2, 'H'), card(8, 'C'), card(2, 'S')}),
                        .cols = blocked({})},
                 card(2, 'S'), W, F, 3, 0},
        HintCase{"column top to foundation, the later column wins",
                 Stored{.cols = blocked({{2, open1(1, 'D')}, {6, open1(1, 'C')}})}, card(1, 'C'), O,
                 F, 6, 0},
        HintCase{"a lone king is not sent to an empty column",
                 Stored{.cols = blocked({{0, open1(13, 'H')}, {6, open1(11, 'S')}, {3, ""}})},
                 card(13, 'H'), O, W, 0, 0},
        HintCase{"bottom of a run over a shaded card goes to the empty column",
                 Stored{.cols = blocked({{0, openCol({card(2, 'H'), card(9, 'S'), card(8, 'H')})},
                                         {1, ""}})},
                 card(9, 'S'), O, O, 0, 1},
        HintCase{"no card from inside a run; the top goes to a free cell",
                 Stored{.cols = blocked({{0, openCol({card(9, 'S'), card(8, 'H'), card(7, 'C')})},
                                         {1, ""}})},
                 card(7, 'C'), O, W, 0, 0},
        HintCase{"a 7 on an 8 is not moved to another 8",
                 Stored{.cols = blocked({{0, openCol({card(8, 'D'), card(7, 'C')})},
                                         {1, open1(8, 'H')}})},
                 card(7, 'C'), O, W, 0, 0},
        HintCase{"column to column",
                 Stored{.cols = blocked({{2, open1(6, 'D')}, {5, open1(7, 'S')}})}, card(6, 'D'), O,
                 O, 2, 5},
        HintCase{"free cell to column when nothing else moves",
                 Stored{.cells = list({card(9, 'D'), card(6, 'H'), card(8, 'C')}),
                        .cols = stuck(kTopsWith7C)},
                 card(6, 'H'), W, O, 1, 2},
        HintCase{"no hint with four full free cells",
                 Stored{.cells = list({card(9, 'D'), card(8, 'C'), card(6, 'H'), card(5, 'S')}),
                        .cols = stuck(kTopsWith7D)},
                 0, -999, -999, 0, 0}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores here, so "column to column" becomes
        // "column_to_column". Names must still differ after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(ch)) ch = '_';
        return n;
    });

using HintButton = FreeCellFixture;

// Both aces could go up; the clubs in column 6 win as the later column, and foundation 0 is the
// target. Ghost and goalPoint() are both in table layer coordinates, so they compare directly.
TEST_F(HintButton, FliesAGhostToTheTargetAgainAndAgainUntilTheNextMove) {
    start(Stored{.cols = blocked({{2, open1(1, 'D')}, {6, open1(1, 'C')}})});
    ASSERT_EQ(hintOpacity(), 255);
    pressHint();
    KVCard* ghost = scene->mHintGhost;
    ASSERT_TRUE(ghost->isVisible());
    EXPECT_EQ(ghost->getIndex(), card(1, 'C'));
    EXPECT_TRUE(ghost->IsOpen());
    host->advance(0.6);
    EXPECT_EQ(ghost->getPosition(), goalPoint(0));
    pressHint();  // already playing: nothing new starts
    // 0.6 and 0.2 make 0.8 s, just past the 0.75 s loop, so the ghost has left the target again.
    host->advance(0.2);
    EXPECT_NE(ghost->getPosition(), goalPoint(0)) << "the loop starts over every 0.75 s";
    EXPECT_TRUE(toasts().empty());

    // Playing the hinted ace is the move that ends the loop.
    tap(top(6));
    EXPECT_FALSE(ghost->isVisible());
}

TEST_F(HintButton, SaysSoWhenThereIsNoHint) {
    // The same table as the rule case without a hint, seen here through the button.
    start(Stored{.cells = list({card(9, 'D'), card(8, 'C'), card(6, 'H'), card(5, 'S')}),
                 .cols = stuck(kTopsWith7D)});
    pressHint();
    EXPECT_FALSE(scene->mHintGhost->isVisible());
    EXPECT_EQ(toasts(), std::vector<std::string>{"No hint!"});
}

TEST_F(HintButton, SuggestedFreeCellIsTheFirstEmptyOne) {
    start(Stored{
        .cells = list({card(9, 'D')}),
        .cols = blocked({{0, openCol({card(9, 'S'), card(8, 'H'), card(7, 'C')})}, {1, ""}})});
    // Checked first because the index means a free cell slot in this state alone. Slot 0 holds the
    // 9, so slot 1 is expected; with no card stored there, the rule case above expects 0.
    ASSERT_EQ(scene->mHintToState, KVCard::STATE_WASTE);
    EXPECT_EQ(scene->mHintToIndex, 1);
    pressHint();
    // Still within the first 0.75 s loop, when the ghost has arrived and not yet started over.
    host->advance(0.6);
    EXPECT_EQ(scene->mHintGhost->getPosition(), cellPoint(1));
}

}  // namespace
