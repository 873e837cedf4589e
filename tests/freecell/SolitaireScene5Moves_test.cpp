// Drops, taps, free-cell taps and the foundation take-back.
#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

using Moves = FreeCellFixture;

// Lays out small tables, moves cards with touches sent through the host, and checks where they end
// up, what the move scored and what it left for undo. A card has a home place besides its current
// position, so a refused drop shows as a card back at its home with the move count unchanged. An
// undo entry reads card:state before:state after:pile before:pile after, and the entries of one
// move form one group. Single drops and taps run from tables of cases; moves that shift several
// cards have their own tests.
TEST_F(Moves, DropOnAColumnFollowsTheAlternatingColourRule) {
    lay({{"7Cols", "46:1#7:1#35:1,19:1#####"}});  // 7♥, 7♠, 9♦ 6♣
    drag(top(2), dropPoint(1));                   // 6♣ on 7♠: same colour
    EXPECT_EQ(col(2).size(), 2u);
    EXPECT_EQ(top(2)->getPosition(), top(2)->getKVDefautlPos());
    EXPECT_EQ(scene->getMoves(), 0);

    drag(top(2), dropPoint(0));  // 6♣ on 7♥
    ASSERT_EQ(indices(col(0)), (std::vector<int>{card(7, 'H'), card(6, 'C')}));
    EXPECT_EQ(top(0)->getKVDefautlPos(), engine::Vec2(45, 726));
    EXPECT_EQ(top(0)->getPosition(), top(0)->getKVDefautlPos());
    EXPECT_EQ(scene->getMoves(), 1);
    EXPECT_EQ(scene->getScore(), 0);
    // Card 19 stays face up in a column (state 4) and goes from column 2 to column 0, so the entry
    // is 19:4:4:2:0.
    EXPECT_EQ(scene->mVecUndo.back()[0].save(), std::to_string(card(6, 'C')) + ":4:4:2:0");
    // The 9♦ left behind is the whole run of its column now.
    EXPECT_FALSE(top(2)->getEnableShadown());
}

TEST_F(Moves, RunDroppedOnAnEmptyColumnStacksFromTheTop) {
    lay({{"7Cols", "41:1,9:1,47:1,20:1,32:1#26:1######"}});  // 2♥ 9♠ 8♥ 7♣ 6♦, K♣
    drag(col(0)[1], dropPoint(5));
    ASSERT_EQ(col(5).size(), 4u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(col(5)[r]->getKVDefautlPos(), engine::Vec2(495, 770 - 44 * r));
        // The moved run is numbered from 11, while a column read from a save starts at 10: the
        // order has to rise within a column, but its base is not fixed.
        EXPECT_EQ(col(5)[r]->getKVDefautlZOrder(), 11 + r);
        EXPECT_EQ(col(5)[r]->getLocalZOrder(), 11 + r);
    }
    EXPECT_EQ(indices(col(0)), (std::vector<int>{card(2, 'H')}));
    // One group for all four cards lets a single undo carry the run back. The 2♥ was already face
    // up, so no entry for turning it joins them.
    EXPECT_EQ(scene->mVecUndo.back().size(), 4u);
}

struct DropCase {
    const char* name;
    Stored table;
    int fromCol;
    int fromRow;
    const char* where;  // "goal" or "cell"
    int marker;
    std::string goalsAfter, cellsAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DropCase; without it a failing case would be printed as raw bytes.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class Drops : public FreeCellFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, AboveTheColumns) {
    const DropCase& c = GetParam();
    start(c.table);
    // An unchanged column text is how the test tells a refused drop from an accepted one; only
    // then must the card be home again and the move count still zero.
    const std::string before = scene->cols7Text();
    const engine::Vec2 point =
        std::string(c.where) == "goal" ? goalPoint(c.marker) : cellPoint(c.marker);
    KVCard* moved = col(c.fromCol)[c.fromRow];
    drag(moved, point);
    EXPECT_EQ(scene->goalsText(), c.goalsAfter) << c.name;
    EXPECT_EQ(scene->viewShowText(), c.cellsAfter) << c.name;
    if (scene->cols7Text() == before) {
        EXPECT_EQ(moved->getPosition(), moved->getKVDefautlPos()) << c.name;
        EXPECT_EQ(scene->getMoves(), 0) << c.name;
    }
}

const std::string k5H = std::to_string(card(5, 'H'));
const std::string k9C = std::to_string(card(9, 'C'));

// Slot 2 is refused because slot 1 is the first empty one, and the 4♠ is refused on its own 3♠
// while a 3♥ lies on it, because a foundation takes single cards. A # separates piles, so ace to
// 4♠ on foundation 1 reads #1,2,3,4##.
INSTANTIATE_TEST_SUITE_P(
    Rules, Drops,
    ::testing::Values(
        DropCase{"free cell beyond the first empty one",
                 Stored{.cells = k9C, .cols = {openCol({card(5, 'H')})}}, 0, 0, "cell", 2, "###",
                 k9C},
        DropCase{"first empty free cell", Stored{.cells = k9C, .cols = {openCol({card(5, 'H')})}},
                 0, 0, "cell", 1, "###", k9C + "," + k5H},
        DropCase{
            "run of two on a foundation",
            Stored{.goals = {goalUpTo('S', 3)}, .cols = {openCol({card(4, 'S'), card(3, 'H')})}}, 0,
            0, "goal", 0, goalUpTo('S', 3) + "###", ""},
        DropCase{"card that fits its foundation",
                 Stored{.goals = {"", goalUpTo('S', 3)}, .cols = {openCol({card(4, 'S')})}}, 0, 0,
                 "goal", 1, "#" + goalUpTo('S', 4) + "##", ""},
        DropCase{"card on a foundation of another suit",
                 Stored{.goals = {goalUpTo('H', 3)}, .cols = {openCol({card(4, 'S')})}}, 0, 0,
                 "goal", 0, goalUpTo('H', 3) + "###", ""},
        DropCase{"ace on an empty foundation", Stored{.cols = {openCol({card(1, 'D')})}}, 0, 0,
                 "goal", 3, "###" + std::to_string(card(1, 'D')), ""}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "first empty free cell"
        // becomes first_empty_free_cell; two cases must not end up with the same name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(ch)) ch = '_';
        return n;
    });

// The queen must be a full member of the pile after the drop: if it were only drawn there, the
// king would find a jack on top and be refused.
TEST_F(Moves, CardDroppedOnAFoundationBelongsToIt) {
    start(Stored{.goals = {goalUpTo('C', 11)},
                 .cols = {openCol({card(13, 'C')}), openCol({card(12, 'C')})}});
    drag(top(1), goalPoint(0));
    ASSERT_EQ(goal(0).size(), 12u);
    EXPECT_EQ(scene->getScore(), 5);
    tap(top(0));  // the king follows on the queen just dropped
    EXPECT_EQ(goal(0).size(), 13u);
    // A foundation numbers its cards from 10, so the thirteenth gets 10 + 12 = 22.
    EXPECT_EQ(goal(0).back()->getKVDefautlZOrder(), 22);
}

TEST_F(Moves, ShortWanderingDragIsATap) {
    start(Stored{.goals = {goalUpTo('S', 2)}, .cols = {openCol({card(9, 'H'), card(3, 'S')})}});
    const engine::Vec2 from = at(top(0));
    host->touchDown(from);
    host->step();
    host->touchMove(from + engine::Vec2(200, 200));
    host->step();
    // The finger lifts only (10, 5) from where it went down, about 11 away, so the trip of 200
    // each way in between must not turn the tap into a drag.
    host->touchUp(from + engine::Vec2(10, 5));
    host->advance(0.5);
    EXPECT_EQ(goal(0).size(), 3u);
}

struct TapCase {
    const char* name;
    Stored table;
    int fromCol;
    int fromRow;
    std::string goals, cells, cols;
    int score;
    int moves;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class Taps : public FreeCellFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, SendTheCardsToTheBestPlace) {
    const TapCase& c = GetParam();
    start(c.table);
    tap(col(c.fromCol)[c.fromRow]);
    EXPECT_EQ(scene->goalsText(), c.goals) << c.name;
    EXPECT_EQ(scene->viewShowText(), c.cells) << c.name;
    EXPECT_EQ(scene->cols7Text(), c.cols) << c.name;
    EXPECT_EQ(scene->getScore(), c.score) << c.name;
    EXPECT_EQ(scene->getMoves(), c.moves) << c.name;
    for (auto& column : scene->mVec7Cols)
        for (KVCard* x : column) EXPECT_EQ(x->getPosition(), x->getKVDefautlPos()) << c.name;
}

const std::string k3S = openCol({card(3, 'S')});
const std::string k4H = openCol({card(4, 'H')});
const std::string k8S = openCol({card(8, 'S')});
const std::string kCells3 = list({card(9, 'D'), card(8, 'C'), card(6, 'H')});
const std::string kCells4 = kCells3 + "," + std::to_string(card(5, 'S'));
const std::string kRun = openCol({card(5, 'C'), card(4, 'H')});

// A single card tries foundations first, then columns from the left, then the first empty cell.
// The 3♠ in column 6 would fit on the 4♥ in column 5, but column 1 is empty and comes earlier.
// blocked() leaves no column that takes the moved card, which forces the later choices. The run of
// two stays put although all four cells are empty.
INSTANTIATE_TEST_SUITE_P(
    Destinations, Taps,
    ::testing::Values(
        TapCase{"foundation first", Stored{.goals = {goalUpTo('S', 2)}, .cols = {k8S, k3S}}, 1, 0,
                goalUpTo('S', 3) + "###", "", joinRow({k8S}, 8), 5, 1},
        TapCase{"lowest accepting column, an empty one winning",
                Stored{.cols = {k8S, "", "", "", "", k4H, k3S}}, 6, 0, "###", "",
                joinRow({k8S, k3S, "", "", "", k4H}, 8), 0, 1},
        TapCase{"free cell when nothing else takes it",
                Stored{.cells = kCells3, .cols = blocked({{1, k3S}})}, 1, 0, "###",
                kCells3 + "," + std::to_string(card(3, 'S')), joinRow(blocked({{1, ""}}), 8), 0, 1},
        TapCase{"no place at all", Stored{.cells = kCells4, .cols = blocked({{1, k3S}})}, 1, 0,
                "###", kCells4, joinRow(blocked({{1, k3S}}), 8), 0, 0},
        TapCase{"a run goes to a column only", Stored{.cols = blocked({{0, kRun}})}, 0, 0, "###",
                "", joinRow(blocked({{0, kRun}}), 8), 0, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(ch)) ch = '_';
        return n;
    });

TEST_F(Moves, FreeCellCardLeavingClosesTheGapAndOneUndoRestoresIt) {
    const std::string cellsText = list({card(9, 'D'), card(2, 'H'), card(5, 'C')});
    start(Stored{.cells = cellsText, .cols = blocked({{6, openCol({card(10, 'C')})}})});
    KVCard* nine = cells()[0];
    tapAt(at(nine));
    EXPECT_EQ(top(6), nine);
    host->advance(0.2);
    EXPECT_EQ(scene->getScore(), 5);
    ASSERT_EQ(indices(cells()), (std::vector<int>{card(2, 'H'), card(5, 'C')}));
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(cells()[s]->getCOL(), s);
        EXPECT_EQ(cells()[s]->getPosition(), engine::Vec2(405 + 90 * s, 912.5f));
    }
    // A reference into the undo stack, so it has to be read before the undo below removes the
    // group.
    const auto& group = scene->mVecUndo.back();
    // The 9♦ and the two slides share a group. In 41:2:2:1:0 the state stays at free cell (2) and
    // only the slot changes, from 1 to 0; the entry lets undo give the 2♥ its old slot back.
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[1].save(), std::to_string(card(2, 'H')) + ":2:2:1:0");

    pressUndo();
    EXPECT_EQ(scene->viewShowText(), cellsText);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(cells()[s]->getCOL(), s);
        EXPECT_EQ(cells()[s]->getPosition(), engine::Vec2(405 + 90 * s, 912.5f));
    }
    EXPECT_EQ(indices(col(6)), (std::vector<int>{card(10, 'C')}));
}

TEST_F(Moves, FreeCellCardWithNowhereToGoMovesToTheLastSlotAndUndoesCleanly) {
    const std::string cellsText = list({card(9, 'D'), card(2, 'H'), card(5, 'C')});
    start(Stored{.cells = cellsText, .cols = blocked({})});
    // The 2♥ leaves slot 1, the 5♣ closes up into it, and the 2♥ comes back in behind at slot 2,
    // all counted as one move.
    tapAt(at(cells()[1]));
    ASSERT_EQ(indices(cells()), (std::vector<int>{card(9, 'D'), card(5, 'C'), card(2, 'H')}));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(cells()[s]->getCOL(), s);
        EXPECT_EQ(cells()[s]->getPosition(), engine::Vec2(405 + 90 * s, 912.5f));
    }
    EXPECT_EQ(scene->getMoves(), 1);

    pressUndo();
    ASSERT_EQ(scene->viewShowText(), cellsText);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(cells()[s]->getCOL(), s);
        EXPECT_EQ(cells()[s]->getPosition(), engine::Vec2(405 + 90 * s, 912.5f));
    }
}

TEST_F(Moves, FullFreeCellsKeepACardThatFitsNowhere) {
    start(Stored{.cells = kCells4, .cols = blocked({})});
    tapAt(at(cells()[0]));  // the 9♦: no column or foundation takes it
    EXPECT_EQ(scene->viewShowText(), kCells4);
    EXPECT_TRUE(scene->mVecUndo.empty());
    EXPECT_EQ(scene->getMoves(), 0);
}

TEST_F(Moves, TouchingAFoundationTakesItsTopCardToTheLowestAcceptingColumn) {
    start(Stored{.goals = {goalUpTo('D', 5)},
                 .cols = {openCol({card(9, 'H')}), openCol({card(6, 'D')}), "",
                          openCol({card(9, 'C')}), openCol({card(6, 'S')})},
                 .score = 40});
    host->touchDown(goalPoint(0));  // no need to lift the finger
    host->step();
    // The 6♦ in column 1 refuses the 5♦ for its colour. The 6♠ in column 4 would take it, but the
    // empty column 2 comes first.
    EXPECT_EQ(indices(col(2)), (std::vector<int>{card(5, 'D')}));
    host->touchUp(goalPoint(0));
    host->advance(0.5);
    KVCard* five = top(2);
    EXPECT_EQ(five->getKVDefautlPos(), engine::Vec2(225, 770));
    EXPECT_EQ(five->getKVDefautlZOrder(), 10);
    EXPECT_EQ(goal(0).size(), 4u);
    EXPECT_EQ(scene->getScore(), 40);
    EXPECT_EQ(scene->getMoves(), 1);
    EXPECT_EQ(scene->mVecUndo.back()[0].save(), std::to_string(card(5, 'D')) + ":5:4:0:2");
}

TEST_F(Moves, UncoveringAFaceDownCardTurnsItUpAndScores) {
    start(Stored{.cols = {std::to_string(card(12, 'S')) + ":0," + openCol({card(7, 'H')}),
                          openCol({card(8, 'S')})}});
    KVCard* hidden = col(0)[0];
    EXPECT_FALSE(hidden->IsOpen());
    EXPECT_EQ(top(0)->getKVDefautlPos().y, 748);  // 22 below a face-down card
    tap(top(0));
    EXPECT_TRUE(hidden->IsOpen());
    EXPECT_EQ(hidden->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
    // The 5 points are for the turned card, since a move from column to column scores nothing.
    EXPECT_EQ(scene->getScore(), 5);
    // The turning stands first in the group: 12:3:4:0:0 is the Q♠ going from face down (3) to face
    // up (4) within column 0.
    EXPECT_EQ(scene->mVecUndo.back()[0].save(), std::to_string(card(12, 'S')) + ":3:4:0:0");
}

}  // namespace
