// Undo: each record kind taken back, in the order its group was written.
#include <functional>

#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

// One row of the table-driven test. The move takes the fixture as an argument because the rows are
// built when the suite is registered, before a fixture exists. It must make exactly one undo
// group, since the test takes back a single group and compares everything.
struct UndoCase {
    const char* name;
    Stored table;
    std::function<void(FreeCellFixture&)> move;
    size_t records;  // in the move's group
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// UndoCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class Undo : public FreeCellFixture, public ::testing::WithParamInterface<UndoCase> {};

// What undo has to restore. The text joins foundations, free cells and columns with bars; the
// vectors run by card index, so entry 0 belongs to card 1 and entry 51 to card 52.
struct Snapshot {
    std::string text;
    std::vector<engine::Vec2> homes;
    std::vector<int> cols;
    std::vector<int> states;
};

// Looks cards up by index rather than by pile, so two snapshots line up entry by entry even when a
// card has changed piles. The homes are the cards' resting places, not their momentary positions,
// which the test checks on their own.
Snapshot snap(SolitaireScene5* scene) {
    Snapshot s{
        scene->goalsText() + "|" + scene->viewShowText() + "|" + scene->cols7Text(), {}, {}, {}};
    // The stored tables name only a few cards, yet all 52 must be found here: the result is used
    // without a null check.
    for (int i = 1; i <= 52; ++i) {
        KVCard* c = scene->findCardByIndex(i);
        s.homes.push_back(c->getKVDefautlPos());
        s.cols.push_back(c->getCOL());
        s.states.push_back(c->getCARD_STATE());
    }
    return s;
}

TEST_P(Undo, PutsTheTableBackAsItWas) {
    const UndoCase& c = GetParam();
    start(c.table);
    const Snapshot before = snap(scene);
    c.move(*this);
    // A move that did nothing would leave both snapshots equal and let the undo checks pass
    // without testing anything, so the test stops here.
    ASSERT_NE(snap(scene).text, before.text) << c.name << ": the move did not happen";
    // However many cards a move shifts, it is one group: the three-card run writes three records,
    // and one press of Undo takes back all three.
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    EXPECT_EQ(scene->mVecUndo.back().size(), c.records) << c.name;
    // Read after the move, so that points the move earned must survive the undo.
    const int score = scene->getScore();

    pressUndo();
    const Snapshot after = snap(scene);
    EXPECT_EQ(after.text, before.text) << c.name;
    EXPECT_EQ(after.homes, before.homes) << c.name;
    EXPECT_EQ(after.cols, before.cols) << c.name;
    EXPECT_EQ(after.states, before.states) << c.name;
    // Each card in play must also stand at its resting place, not just have the right one noted.
    // Cards in STATE_NONE are skipped, as their position is not part of the table.
    for (int i = 1; i <= 52; ++i) {
        KVCard* x = byIndex(i);
        if (x->getCARD_STATE() != KVCard::STATE_NONE) {
            EXPECT_EQ(x->getPosition(), x->getKVDefautlPos()) << c.name << " card " << i;
        }
    }
    EXPECT_EQ(scene->getScore(), score) << c.name << ": undo keeps the points";
    // One for the move and one for the undo, which counts as a move itself.
    EXPECT_EQ(scene->getMoves(), 2);
    EXPECT_EQ(undoOpacity(), 150);
}

// The last number of each case follows from the cards touched. Taking the middle of three
// free-cell cards makes the third close the gap, so it needs 2 records; taking the last one shifts
// nothing and needs 1. Sending the first of three to another cell touches all three, hence 3.
// Uncovering a face-down card adds a record for the turn to the one for the move, hence 2.
INSTANTIATE_TEST_SUITE_P(
    Records, Undo,
    ::testing::Values(
        UndoCase{"three-card run between columns",
                 Stored{.cols = {openCol({card(2, 'D')}),
                                 openCol({card(4, 'S'), card(9, 'C'), card(8, 'H'), card(7, 'S')}),
                                 openCol({card(10, 'H')}), openCol({card(6, 'D')})}},
                 [](FreeCellFixture& f) { f.drag(f.col(1)[1], f.dropPoint(2)); }, 3},
        UndoCase{"column to foundation",
                 Stored{.goals = {"", goalUpTo('H', 2)}, .cols = {openCol({card(3, 'H')})}},
                 [](FreeCellFixture& f) { f.tap(f.top(0)); }, 1},
        UndoCase{"column to free cell",
                 Stored{.cells = list({card(9, 'D')}),
                        .cols = blocked({{3, openCol({card(9, 'H'), card(7, 'C')})}})},
                 [](FreeCellFixture& f) { f.tap(f.top(3)); }, 1},
        UndoCase{"free cell to column with a shift",
                 Stored{.cells = list({card(9, 'D'), card(6, 'H'), card(8, 'C')}),
                        .cols = blocked({{2, openCol({card(7, 'C')})}})},
                 [](FreeCellFixture& f) { f.tapAt(f.at(f.cells()[1])); }, 2},
        UndoCase{"free cell to foundation from the last slot",
                 Stored{.goals = {goalUpTo('H', 3)},
                        .cells = list({card(2, 'D'), card(9, 'C'), card(4, 'H')}),
                        .cols = blocked({})},
                 [](FreeCellFixture& f) { f.tapAt(f.at(f.cells()[2])); }, 1},
        UndoCase{
            "free cell to free cell",
            Stored{.cells = list({card(9, 'D'), card(6, 'H'), card(8, 'C')}), .cols = blocked({})},
            [](FreeCellFixture& f) { f.tapAt(f.at(f.cells()[0])); }, 3},
        UndoCase{"foundation to column",
                 Stored{.goals = {"", "", goalUpTo('D', 4)}, .cols = blocked({{5, ""}})},
                 [](FreeCellFixture& f) { f.tapAt(f.goalPoint(2)); }, 1},
        UndoCase{"move that turns a card up",
                 Stored{.cols = {std::to_string(card(12, 'S')) + ":0," + openCol({card(7, 'H')}),
                                 openCol({card(8, 'S')})}},
                 [](FreeCellFixture& f) { f.tap(f.top(0)); }, 2}),
    [](const auto& info) {
        // Googletest takes only letters, digits and underscores in a parameter name, so
        // "three-card run between columns" becomes three_card_run_between_columns. Names must
        // still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(ch)) ch = '_';
        return n;
    });

using UndoStep = FreeCellFixture;

// Follows one card by its pointer from column 3 to the free cells and back, with exact coordinates
// and draw order where the table test compares snapshots.
TEST_F(UndoStep, CardFromAFreeCellReturnsOnTopOfItsColumn) {
    start(Stored{.cells = list({card(9, 'D')}),
                 .cols = blocked({{3, openCol({card(9, 'H'), card(7, 'C')})}}),
                 .score = 20});
    KVCard* seven = top(3);
    KVCard* nine = col(3)[0];
    tap(seven);
    // The seven joins behind the nine of diamonds already in the cells. If the tap had not moved
    // it, the checks below would hold without any undo.
    ASSERT_EQ(cells().back(), seven);
    pressUndo();
    EXPECT_EQ(top(3), seven);
    // The seven hangs 44 units below the nine in the same column, and its z-order is one higher so
    // that it is drawn over the nine.
    EXPECT_EQ(seven->getKVDefautlPos(), engine::Vec2(315, nine->getKVDefautlPos().y - 44));
    EXPECT_EQ(seven->getKVDefautlZOrder(), nine->getKVDefautlZOrder() + 1);
    EXPECT_EQ(scene->getScore(), 20);
    EXPECT_EQ(scene->getMoves(), 2);
}

// Tries the handler directly and then a tap on the button's place. As an undo counts as a move, a
// count still at 0 shows that neither did anything.
TEST_F(UndoStep, EmptyStackDoesNothing) {
    start(Stored{.cols = blocked({})});
    scene->onUndo();
    EXPECT_EQ(scene->getMoves(), 0);
    host->tap({650, 50});
    host->advance(0.2);
    EXPECT_EQ(scene->getMoves(), 0);
}

// The second round works only if the first undo restored the card fully: a four of diamonds with a
// stale column or state would not behave as a foundation card when tapped again.
TEST_F(UndoStep, FoundationCardGoesBackToItsFoundationEachTime) {
    start(Stored{.goals = {"", "", goalUpTo('D', 4)}, .cols = blocked({{5, ""}})});
    for (int round = 0; round < 2; ++round) {
        tapAt(goalPoint(2));
        ASSERT_EQ(indices(col(5)), (std::vector<int>{card(4, 'D')}));
        pressUndo();
        ASSERT_EQ(goal(2).size(), 4u);
        // For a card on a foundation this is the foundation's number, 2, and no longer column 5,
        // from which it was taken back.
        EXPECT_EQ(goal(2).back()->getCOL(), 2);
        EXPECT_EQ(goal(2).back()->getCARD_STATE(), KVCard::STATE_FOUNDATION);
        EXPECT_TRUE(col(5).empty());
    }
}

TEST_F(UndoStep, NothingAfterTheWin) {
    start(Stored{
        .goals = {goalUpTo('S', 13), goalUpTo('C', 13), goalUpTo('D', 13), goalUpTo('H', 12)},
        .cols = {openCol({card(13, 'H')})}});
    tap(top(0));
    ASSERT_FALSE(scene->mPlaying);
    // Read after the winning tap, so the comparison below covers the undo call alone.
    const int moves = scene->getMoves();
    scene->onUndo();
    EXPECT_EQ(goal(3).size(), 13u);
    EXPECT_EQ(scene->getMoves(), moves);
}

}  // namespace

// A damaged stored stack that sends a fifth card back into full free cells is ignored: the
// card would have no cell to be drawn in, and a save would leave it off the table.
TEST_F(UndoStep, FullFreeCellsTakeNoFifthCard) {
    start(Stored{.cells = "30,7,8,9", .cols = {"5:1"}, .undo = "5:2:4:0:0"});
    scene->onUndo();
    host->advance(0.6);
    EXPECT_EQ(scene->viewShowText(), "30,7,8,9");
    // The eight columns are joined by seven separators: card 5 is still face up in the first, and
    // the others are empty.
    EXPECT_EQ(scene->cols7Text(), "5:1#######");
}
