/*
 * Plays moves on small hand-written tables by drag and tap, then checks the piles, resting places,
 * score, move count and undo text. A table comes from pile texts through lay or from stored
 * settings through start, and both give a known position before the touch. The drag and tap
 * helpers wait 0.6 seconds, so cards are compared at rest; the test that checks a card under the
 * finger sends its touches one by one. A refused move must leave everything as it was, including
 * the counters and the undo stack.
 */
#include <functional>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

class MovesTest : public KlondikeFixture {};

// Seven of clubs, seven of diamonds, eight of clubs; the six of hearts on a face-down two of
// spades; an empty column; the king of spades on a face-down three of diamonds; the nine of
// spades; the four of clubs in the stock.
const KVGameScene::PileTexts kDropBoard{{"7Cols", "20:1#33:1#21:1#2:0,45:1##29:0,13:1#9:1"},
                                        {"ViewHiden", "17"}};

TEST_F(MovesTest, DropsFollowTheColumnRules) {
    struct Case {
        const char* what;
        int index;
        int target;
        bool accepted;
        float homeY;  // on acceptance
    } cases[] = {
        {"six of hearts on seven of clubs", card(6, H), 0, true, 770 - 44},
        {"six of hearts on seven of diamonds", card(6, H), 1, false, 0},
        {"six of hearts on eight of clubs", card(6, H), 2, false, 0},
        {"king on an empty column", card(13, S), 4, true, 770},
        {"six of hearts on an empty column", card(6, H), 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is laid afresh for each case, because the score and move checks are absolute
        // and an accepted drop changes the columns.
        lay(kDropBoard);
        KVCard* moved = byIndex(c.index);
        // Column, place and z-order are read before the drag, since an accepted move overwrites
        // all three on the card.
        const int from = moved->getCOL();
        const engine::Vec2 home = moved->getKVDefautlPos();
        const int homeZ = moved->getKVDefautlZOrder();
        drag(moved, columnDrop(c.target));
        if (c.accepted) {
            EXPECT_EQ(col(c.target).back(), moved);
            EXPECT_EQ(moved->getCOL(), c.target);
            EXPECT_FLOAT_EQ(moved->getKVDefautlPos().y, c.homeY);
            EXPECT_TRUE(near(moved->getPosition(), moved->getKVDefautlPos()));
            // The move uncovered a face-down card: it is turned up and the one card scores.
            ASSERT_FALSE(col(from).empty());
            EXPECT_TRUE(col(from).back()->IsOpen());
            EXPECT_EQ(col(from).back()->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
            EXPECT_EQ(scene->getScore(), 5);
            EXPECT_EQ(scene->getMoves(), 1);
            EXPECT_EQ(undoOpacity(), 255);
        } else {
            EXPECT_EQ(col(from).back(), moved);
            EXPECT_TRUE(near(moved->getPosition(), home));
            // Dragging raises the z-order by 100, so a refused card has to get its old one back or
            // it would stay drawn above its neighbours.
            EXPECT_EQ(moved->getLocalZOrder(), homeZ);
            EXPECT_EQ(scene->getScore(), 0);
            EXPECT_EQ(scene->getMoves(), 0);
            EXPECT_TRUE(scene->mVecUndo.empty());
        }
    }
}

TEST_F(MovesTest, DraggedRunFollowsTheFingerAboveEveryCard) {
    lay(kDropBoard);
    KVCard* six = byIndex(card(6, H));
    const int homeZ = six->getKVDefautlZOrder();
    const engine::Vec2 home = six->getPosition();
    host->touchDown(at(six));
    host->touchMove(at(six) + engine::Vec2(30, -50));
    EXPECT_EQ(six->getLocalZOrder(), homeZ + 100);
    EXPECT_TRUE(near(six->getPosition(), home + engine::Vec2(30, -50)));
    // The card has moved by now, so this point is where the finger already is, and lifting there
    // adds no further movement. The drop is still over the card's own column, so the card goes
    // home.
    host->touchUp(at(six));
    host->advance(0.6);
    EXPECT_TRUE(near(six->getPosition(), home));
    EXPECT_EQ(six->getLocalZOrder(), homeZ);
}

TEST_F(MovesTest, RunUncoveringACardScoresPerCardAndRecordsTheUncoverFirst) {
    Stored s;
    s.cols[0] = std::to_string(card(9, S)) + ":1";
    s.cols[2] = std::to_string(card(1, C)) + ":0," + std::to_string(card(8, H)) + ":1," +
                std::to_string(card(7, C)) + ":1," + std::to_string(card(6, D)) + ":1";
    start(s);
    KVCard* eight = byIndex(card(8, H));
    drag(eight, columnDrop(0));
    EXPECT_EQ(indices(col(0)), (std::vector<int>{card(9, S), card(8, H), card(7, C), card(6, D)}));
    // Uncovering a card pays 5 for each card of the moved run, here 3 times 5. The same kind of
    // move pays nothing when no face-down card is turned up.
    EXPECT_EQ(scene->getScore(), 15);
    EXPECT_EQ(scene->getMoves(), 1);
    KVCard* uncovered = byIndex(card(1, C));
    EXPECT_TRUE(uncovered->IsOpen());
    // The uncovered card and the whole run share one group, so a single undo takes all of it back.
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    // A record reads card, from state, to state, from column, to column. 14:3:4:2:2 turns the ace
    // of clubs from face down (3) to face up (4) within column 2, and 47:4:4:2:0 moves the 8 of
    // hearts from column 2 to column 0.
    EXPECT_EQ(saveUndoStack(scene->mVecUndo), "14:3:4:2:2,47:4:4:2:0,20:4:4:2:0,32:4:4:2:0");
    // Each card lands 44 below the one it lies on, one z-order higher.
    for (size_t i = 1; i < col(0).size(); ++i) {
        EXPECT_FLOAT_EQ(col(0)[i]->getKVDefautlPos().y, col(0)[i - 1]->getKVDefautlPos().y - 44);
        EXPECT_EQ(col(0)[i]->getKVDefautlZOrder(), col(0)[i - 1]->getKVDefautlZOrder() + 1);
        EXPECT_EQ(col(0)[i]->getLocalZOrder(), col(0)[i]->getKVDefautlZOrder());
    }
}

TEST_F(MovesTest, FoundationDropsTakeAcesThenTheSameSuitUpwards) {
    Stored s;
    s.cols[0] = std::to_string(card(1, H)) + ":1";
    s.cols[1] = std::to_string(card(2, S)) + ":1";
    s.cols[2] = std::to_string(card(2, H)) + ":1";
    s.cols[3] = std::to_string(card(13, C)) + ":1," + std::to_string(card(12, D)) + ":1";
    start(s);
    drag(byIndex(card(1, H)), markerPoint(2));
    EXPECT_EQ(indices(goal(2)), std::vector<int>{card(1, H)});
    EXPECT_EQ(scene->getScore(), 5);
    // The rank would follow the ace, but the suit differs, so the two of spades stays in its
    // column.
    drag(byIndex(card(2, S)), markerPoint(2));
    EXPECT_EQ(col(1).size(), 1u);
    drag(byIndex(card(2, H)), markerPoint(2));
    EXPECT_EQ(indices(goal(2)), (std::vector<int>{card(1, H), card(2, H)}));
    EXPECT_EQ(byIndex(card(2, H))->getKVDefautlZOrder(), 11);
    EXPECT_EQ(scene->getScore(), 10);
    // A run of two is never taken by a foundation, even an empty one under it.
    drag(byIndex(card(13, C)), markerPoint(0));
    EXPECT_EQ(col(3).size(), 2u);
    // Just the two accepted drops count as moves.
    EXPECT_EQ(scene->getMoves(), 2);
}

TEST_F(MovesTest, DropsLeftOrRightOfTheTableOnlyPassOverAMarker) {
    Stored s;
    s.cols[0] = std::to_string(card(1, H)) + ":1";
    start(s);
    KVCard* ace = byIndex(card(1, H));
    // The table is 720 wide, so both points lie just outside it, at a height where drops go by
    // column. There is no column to find there, and the ace must return home. It must not be
    // played as if tapped either, which would send it to a foundation.
    for (engine::Vec2 p : {engine::Vec2(-5, 600), engine::Vec2(725, 600)}) {
        dragFrom(at(ace), p);
        EXPECT_EQ(col(0).back(), ace);
    }
    EXPECT_EQ(scene->getMoves(), 0);
}

TEST_F(MovesTest, DropHeightDecidesBetweenColumnAndFoundation) {
    // Drop points are scene coordinates: below 940 a drop goes by column, above it only a
    // foundation marker takes a card.
    for (float y : {935.0f, 945.0f}) {
        SCOPED_TRACE(y);
        lay(kDropBoard);
        KVCard* six = byIndex(card(6, H));
        dragFrom(at(six), {scene->columnPos(0, 0).x, y});
        // Column 0 ends in the 7 of clubs, which takes the six at height 935. At 945 the same x no
        // longer counts as a column, and the six returns to column 3.
        EXPECT_EQ(six->getCOL(), y < 940 ? 0 : 3);
    }
}

TEST_F(MovesTest, AShortDragIsATap) {
    Stored s;
    s.cols[0] = std::to_string(card(9, S)) + ":1";
    s.cols[4] = std::to_string(card(8, D)) + ":1";
    start(s);
    KVCard* eight = byIndex(card(8, D));
    // A movement of 10 units still counts as a tap. As a real drag it would end over the card's
    // own column and change nothing, but as a tap it sends the eight to the nine of spades.
    dragFrom(at(eight), at(eight) + engine::Vec2(10, 0));
    EXPECT_EQ(col(0).back(), eight);
    // Column 4 is empty afterwards, so no card was uncovered and nothing is scored.
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getMoves(), 1);
}

TEST_F(MovesTest, ScoresAndMovesPerAction) {
    struct Case {
        const char* what;
        Stored board;
        std::function<void(MovesTest&)> act;
        int score;
        int moves;
    };
    // These three helpers build a board inside the case table. The last two take a board by value
    // and return it, so calls can be nested.
    auto cols = [](std::initializer_list<std::pair<int, std::string>> entries) {
        Stored s;
        for (const auto& [c, text] : entries) s.cols[c] = text;
        return s;
    };
    auto withWaste = [](Stored s, std::string waste) {
        s.waste = std::move(waste);
        return s;
    };
    auto withGoal = [](Stored s, int f, std::string text) {
        s.goals[f] = std::move(text);
        return s;
    };
    // This nine takes the red eights in the cases below but never an ace, so the ace cases have
    // just a foundation to go to.
    const std::string nineS = std::to_string(card(9, S)) + ":1";
    const Case cases[] = {
        {"column card to a foundation", cols({{0, std::to_string(card(1, D)) + ":1"}}),
         [](MovesTest& t) { t.tap(t.byIndex(card(1, D))); }, 5, 1},
        {"waste card to a foundation", withWaste(cols({{0, nineS}}), std::to_string(card(1, D))),
         [](MovesTest& t) { t.tap(t.byIndex(card(1, D))); }, 5, 1},
        {"waste card to a column", withWaste(cols({{0, nineS}}), std::to_string(card(8, H))),
         [](MovesTest& t) { t.tap(t.byIndex(card(8, H))); }, 5, 1},
        {"run uncovering nothing",
         cols({{0, nineS},
               {1, std::to_string(card(8, D)) + ":1," + std::to_string(card(7, C)) + ":1"}}),
         [](MovesTest& t) { t.tap(t.byIndex(card(8, D))); }, 0, 1},
        {"foundation card back to a column",
         withGoal(cols({{0, std::to_string(card(3, S)) + ":1"}}), 1,
                  std::to_string(card(1, H)) + "," + std::to_string(card(2, H))),
         [](MovesTest& t) { t.tapAt(t.markerPoint(1)); }, 0, 1},
        {"stock tap",
         [] {
             Stored s;
             s.stock = std::to_string(card(5, C));
             return s;
         }(),
         [](MovesTest& t) { t.tap(t.byIndex(card(5, C))); }, 0, 1},
        {"refused tap", cols({{0, std::to_string(card(5, C)) + ":1"}}),
         [](MovesTest& t) { t.tap(t.byIndex(card(5, C))); }, 0, 0},
        {"tap on an empty stock", Stored{},
         [](MovesTest& t) { t.tapAt(t.world(t.scene->stockPos())); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new scene from a stored score and move count of 0, so the numbers below
        // belong to this one action.
        start(c.board);
        c.act(*this);
        EXPECT_EQ(scene->getScore(), c.score);
        EXPECT_EQ(scene->getMoves(), c.moves);
    }
}

TEST_F(MovesTest, FoundationTapPlaysTheTopCardOntoTheLeftmostColumnThatTakesIt) {
    Stored s;
    s.goals[1] = std::to_string(card(1, H)) + "," + std::to_string(card(2, H));
    s.cols[2] = std::to_string(card(3, S)) + ":1";
    s.cols[5] = std::to_string(card(3, C)) + ":1";
    start(s);
    tapAt(markerPoint(1));
    // Both black threes would take the two of hearts; column 2 wins over column 5 because it is
    // further left.
    KVCard* two = byIndex(card(2, H));
    EXPECT_EQ(col(2).back(), two);
    EXPECT_FLOAT_EQ(two->getKVDefautlPos().y, 770 - 44);
    EXPECT_EQ(two->getKVDefautlZOrder(), col(2).front()->getKVDefautlZOrder() + 1);
    EXPECT_EQ(saveUndoStack(scene->mVecUndo), std::to_string(card(2, H)) + ":5:4:1:2");
    // The ace fits no column: nothing happens.
    tapAt(markerPoint(1));
    EXPECT_EQ(goal(1).size(), 1u);
    EXPECT_EQ(scene->getMoves(), 1);
    // An empty foundation under the finger is skipped.
    tapAt(markerPoint(0));
    EXPECT_EQ(scene->getMoves(), 1);
}

TEST_F(MovesTest, StockTapsFillTheWasteThenPushTheOldestBackUnderTheStock) {
    Stored s;
    s.stock = "5,6,7,8";
    start(s);
    // The stock has no column, hence -1, and the last number is the waste slot the card lands in:
    // 0, 1, then 2.
    const std::vector<std::string> groups = {"5:1:2:-1:0", "6:1:2:-1:1", "7:1:2:-1:2"};
    for (size_t i = 0; i < groups.size(); ++i) {
        tapAt(world(scene->stockPos()));
        EXPECT_EQ(saveUndoStack({scene->mVecUndo.back()}), groups[i]);
    }
    EXPECT_EQ(indices(scene->mVecViewShow), (std::vector<int>{5, 6, 7}));
    tapAt(world(scene->stockPos()));
    // With the waste full, one tap moves four cards, and they are recorded in this order: 8 enters
    // slot 2, 7 slides from 2 to 1, 6 from 1 to 0, and 5 leaves slot 0 for the stock. The records
    // must stay in one group, or an undo would leave the waste with a gap or a fourth card.
    EXPECT_EQ(saveUndoStack({scene->mVecUndo.back()}), "8:1:2:-1:2,7:2:2:2:1,6:2:2:1:0,5:2:1:0:-1");
    EXPECT_EQ(indices(scene->mVecViewShow), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(indices(scene->mVecViewHiden), std::vector<int>{5});
    for (int slot = 0; slot < 3; ++slot) {
        KVCard* w = scene->mVecViewShow[slot];
        // A waste card keeps its slot number as its column, so each slide has to update it along
        // with the position.
        EXPECT_EQ(w->getCOL(), slot);
        EXPECT_TRUE(w->IsOpen());
        EXPECT_TRUE(near(w->getPosition(), scene->wasteSlotPos(slot)));
    }
    KVCard* five = byIndex(5);
    EXPECT_FALSE(five->IsOpen());
    EXPECT_EQ(five->getCARD_STATE(), KVCard::STATE_STOCK);
    EXPECT_EQ(five->getCOL(), -1);
    EXPECT_TRUE(near(five->getPosition(), scene->stockPos()));
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getMoves(), 4);
}

TEST_F(MovesTest, PlayingTheMiddleWasteCardSlidesTheRightOneLeft) {
    Stored s;
    s.goals[0] = std::to_string(card(1, D));
    s.waste = std::to_string(card(9, C)) + "," + std::to_string(card(2, D)) + "," +
              std::to_string(card(12, S));
    start(s);
    // A waste card can be played even with a newer one to its right.
    tap(byIndex(card(2, D)));
    EXPECT_EQ(indices(goal(0)), (std::vector<int>{card(1, D), card(2, D)}));
    EXPECT_EQ(indices(scene->mVecViewShow), (std::vector<int>{card(9, C), card(12, S)}));
    KVCard* queen = byIndex(card(12, S));
    EXPECT_EQ(queen->getCOL(), 1);
    EXPECT_TRUE(near(queen->getPosition(), scene->wasteSlotPos(1)));
    // The slide belongs to the same group as the play: 28 goes from slot 1 to foundation 0, then
    // 12 from slot 2 to slot 1. The 9 of clubs in slot 0 does not move and gets no record.
    EXPECT_EQ(saveUndoStack(scene->mVecUndo), "28:2:5:1:0,12:2:2:2:1");
    EXPECT_EQ(scene->getScore(), 5);
    EXPECT_EQ(scene->getMoves(), 1);
}

TEST_F(MovesTest, TapsChooseTheDestination) {
    struct Case {
        const char* what;
        Stored board;
        int tapped;
        int expectState;
        int expectCol;
    };
    auto entry = [](int index, bool open) { return std::to_string(index) + (open ? ":1" : ":0"); };
    Stored aceBoard;
    // Foundation 0 is taken by another suit, so the ace of hearts has to go on to foundation 1.
    aceBoard.goals[0] = std::to_string(card(1, S));
    aceBoard.cols[3] = entry(card(5, C), true) + "," + entry(card(1, H), true);
    Stored twoBoard;
    twoBoard.goals[2] = std::to_string(card(1, H));
    // The three of spades would also take the two of hearts, so this board shows that foundations
    // are tried first.
    twoBoard.cols[0] = entry(card(3, S), true);
    twoBoard.cols[4] = entry(card(2, H), true);
    Stored sevenBoard;
    sevenBoard.cols[1] = entry(card(8, H), true);
    sevenBoard.cols[4] = entry(card(8, D), true);
    sevenBoard.cols[6] = entry(card(7, S), true);
    const Case cases[] = {
        {"an ace goes to the leftmost empty foundation", aceBoard, card(1, H),
         KVCard::STATE_FOUNDATION, 1},
        {"a two goes to its foundation before a column", twoBoard, card(2, H),
         KVCard::STATE_FOUNDATION, 2},
        {"a seven goes to the leftmost column", sevenBoard, card(7, S), KVCard::STATE_COLUMN_OPEN,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board);
        tap(byIndex(c.tapped));
        EXPECT_EQ(byIndex(c.tapped)->getCARD_STATE(), c.expectState);
        EXPECT_EQ(byIndex(c.tapped)->getCOL(), c.expectCol);
    }
}

TEST_F(MovesTest, TappedKingTakesItsRunToTheEmptyColumnAndUncovers) {
    Stored s;
    auto entry = [](int index, bool open) { return std::to_string(index) + (open ? ":1" : ":0"); };
    for (int c : {0, 1, 2, 4, 5}) s.cols[c] = entry(card(9, S), true);
    s.cols[0] = entry(card(9, S), true);
    s.cols[1] = entry(card(9, C), true);
    s.cols[2] = entry(card(10, S), true);
    s.cols[4] = entry(card(10, C), true);
    s.cols[5] = entry(card(11, S), true);
    // The fillers leave column 3 as the one empty column. The queen on the king shows that a tap
    // on a covered card takes along what lies on it.
    s.cols[6] =
        entry(card(4, D), false) + "," + entry(card(13, H), true) + "," + entry(card(12, C), true);
    start(s);
    tap(byIndex(card(13, H)));
    EXPECT_EQ(indices(col(3)), (std::vector<int>{card(13, H), card(12, C)}));
    EXPECT_FLOAT_EQ(byIndex(card(13, H))->getKVDefautlPos().y, 770);
    EXPECT_TRUE(byIndex(card(4, D))->IsOpen());
    // Two cards moved and a face-down card was uncovered, so the score is 2 times 5.
    EXPECT_EQ(scene->getScore(), 10);
}

TEST_F(MovesTest, WasteCardThatFitsNowhereStays) {
    Stored s;
    s.cols[0] = std::to_string(card(9, S)) + ":1";
    // A black five needs a red six, and the empty columns take nothing but kings.
    s.waste = std::to_string(card(5, C));
    start(s);
    KVCard* five = byIndex(card(5, C));
    tap(five);
    EXPECT_EQ(indices(scene->mVecViewShow), std::vector<int>{card(5, C)});
    EXPECT_TRUE(near(five->getPosition(), scene->wasteSlotPos(0)));
    EXPECT_EQ(scene->getMoves(), 0);
    EXPECT_TRUE(scene->mVecUndo.empty());
}

}  // namespace
}  // namespace klondiketest
