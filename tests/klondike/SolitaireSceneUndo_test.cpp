/*
 * Plays single actions on small prepared boards, presses undo and compares the position with the
 * one before, written as the pile texts the game is stored in. An action leaves one group of
 * KVUndo records on the scene's stack, one record for each card that moved or turned over, and an
 * undo takes back the last group. Other tests call onUndo() or processUndo() directly to check
 * what must be refused, and the last one undoes a longer game back to its deal.
 */
#include <functional>
#include <map>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

class UndoTest : public KlondikeFixture {
protected:
    // Builds one card of a column text, such as "17:0" for card 17 lying face down.
    std::string entry(int index, bool open) { return std::to_string(index) + (open ? ":1" : ":0"); }

    // The whole position in the stored text forms, faces included.
    std::string position() {
        return scene->goalsText() + "|" + scene->viewHidenText() + "|" + scene->viewShowText() +
               "|" + scene->sevenColsText();
    }

    // Every card rests where its pile says, face as its state says.
    void expectSettled() {
        // The small boards name few cards; the rest are parked in no pile and have no home to be
        // checked. Call this only once the cards have stopped moving, as it compares their present
        // places with their homes.
        for (KVCard* c : scene->mVec52Cards) {
            if (c->getCARD_STATE() == KVCard::STATE_NONE) continue;
            EXPECT_TRUE(near(c->getPosition(), c->getKVDefautlPos())) << c->getNameCard();
            EXPECT_EQ(c->getLocalZOrder(), c->getKVDefautlZOrder()) << c->getNameCard();
            const bool faceDown = c->getCARD_STATE() == KVCard::STATE_STOCK ||
                                  c->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED;
            EXPECT_EQ(c->IsOpen(), !faceDown) << c->getNameCard();
        }
    }
};

TEST_F(UndoTest, EveryKindOfActionIsTakenBackToTheSamePosition) {
    // The table's lambdas capture nothing, so act receives the running test as its argument.
    struct Case {
        const char* what;
        Stored board;
        std::function<void(UndoTest&)> act;
        const char* recordedPairs;  // the (fromState, toState) pairs the action records
    };
    Stored runBoard;
    runBoard.cols[0] = entry(card(9, S), true);
    // Dragging the eight takes the seven on top of it along and leaves the ace beneath to be
    // turned over, so three cards change.
    runBoard.cols[2] =
        entry(card(1, C), false) + "," + entry(card(8, H), true) + "," + entry(card(7, C), true);
    Stored toGoal;
    toGoal.cols[1] = entry(card(5, D), false) + "," + entry(card(1, H), true);
    Stored stock3;
    // With three cards the waste is full, so a stock tap must push one back; stock1 has free slots
    // and needs no such step.
    stock3.stock = "5,6";
    stock3.waste = "7,8,9";
    Stored stock1;
    stock1.stock = "5,6";
    stock1.waste = "7";
    Stored wasteToCol;
    wasteToCol.cols[4] = entry(card(9, S), true);
    // The eight is in slot 0, so playing it makes the two of clubs slide down from slot 1.
    wasteToCol.waste = std::to_string(card(8, H)) + "," + std::to_string(card(2, C));
    Stored wasteToGoal;
    wasteToGoal.goals[3] = std::to_string(card(1, D));
    wasteToGoal.waste = std::to_string(card(9, C)) + "," + std::to_string(card(2, D)) + "," +
                        std::to_string(card(12, S));
    Stored goalToCol;
    goalToCol.goals[1] = std::to_string(card(1, H)) + "," + std::to_string(card(2, H));
    goalToCol.cols[3] = entry(card(3, C), true);
    Stored kingAlone;
    kingAlone.cols[5] = entry(card(13, D), true);
    // The four under the king is turned over when the king leaves for column 0, which this board
    // keeps empty.
    kingAlone.cols[1] = entry(card(4, S), false) + "," + entry(card(13, C), true);

    // In the pairs 1 is stock, 2 waste, 3 a face-down column card, 4 a face-up one and 5 a
    // foundation. "34 44 44" is the uncovered ace turning over, recorded first, then the eight and
    // the seven changing columns. "12 22 22 21" is the drawn card, two waste cards shifting a slot
    // and the one pushed back to the stock. "25 22" is the two leaving the middle slot and the
    // queen closing the gap, while the nine in slot 0 stays and gets no record.
    const Case cases[] = {
        {"run to a column that uncovers", runBoard,
         [](UndoTest& t) { t.drag(t.byIndex(card(8, H)), t.columnDrop(0)); }, "34 44 44"},
        {"column card to a foundation", toGoal, [](UndoTest& t) { t.tap(t.byIndex(card(1, H))); },
         "34 45"},
        {"stock tap with a full waste", stock3,
         [](UndoTest& t) { t.tapAt(t.world(t.scene->stockPos())); }, "12 22 22 21"},
        {"stock tap", stock1, [](UndoTest& t) { t.tapAt(t.world(t.scene->stockPos())); }, "12"},
        {"waste card to a column", wasteToCol, [](UndoTest& t) { t.tap(t.byIndex(card(8, H))); },
         "24 22"},
        {"middle waste card to a foundation", wasteToGoal,
         [](UndoTest& t) { t.tap(t.byIndex(card(2, D))); }, "25 22"},
        {"foundation card to a column", goalToCol, [](UndoTest& t) { t.tapAt(t.markerPoint(1)); },
         "54"},
        {"king to an empty column", kingAlone,
         [](UndoTest& t) { t.drag(t.byIndex(card(13, C)), t.columnDrop(0)); }, "34 44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board);
        const std::string before = position();
        // Taken before the action, as moving a card gives it a new home.
        std::map<KVCard*, std::pair<engine::Vec2, int>> homes;
        for (KVCard* k : scene->mVec52Cards)
            homes[k] = {k->getKVDefautlPos(), k->getKVDefautlZOrder()};
        c.act(*this);
        // However many cards change, they form one group, so one press takes the whole action
        // back.
        ASSERT_EQ(scene->mVecUndo.size(), 1u);
        std::string pairs;
        for (const KVUndo& r : scene->mVecUndo.back()) {
            if (!pairs.empty()) pairs += ' ';
            pairs += std::to_string(r.fromState) + std::to_string(r.toState);
        }
        EXPECT_EQ(pairs, c.recordedPairs);
        // Read after the action, so that points earned by it are expected to remain after the
        // undo.
        const int score = scene->getScore();
        pressUndo();
        EXPECT_EQ(position(), before);
        EXPECT_EQ(scene->getScore(), score);  // undo keeps the points
        // An undo counts as a move itself: one for the action and one for taking it back.
        EXPECT_EQ(scene->getMoves(), 2);
        EXPECT_TRUE(scene->mVecUndo.empty());
        EXPECT_EQ(undoOpacity(), 150);
        expectSettled();
        // Cards come back to their old places (foundation and column z-orders follow the
        // pile they return to, so only positions are compared for those).
        for (KVCard* k : scene->mVec52Cards) {
            EXPECT_EQ(k->getKVDefautlPos(), homes[k].first) << k->getNameCard();
        }
    }
}

TEST_F(UndoTest, KingUndoneOntoItsNowEmptyColumnLandsAtTheTopWithZ11) {
    Stored s;
    s.cols[1] = entry(card(13, C), true);
    start(s);
    drag(byIndex(card(13, C)), columnDrop(4));
    ASSERT_EQ(col(4).size(), 1u);
    pressUndo();
    KVCard* king = byIndex(card(13, C));
    EXPECT_EQ(col(1).back(), king);
    // An empty column must place the card at its top, 770, with no card there to measure from.
    EXPECT_EQ(king->getKVDefautlPos(), scene->columnPos(1, 770));
    // A card loaded alone into a column has drawing order 10, but one brought back by undo gets
    // 11, so the order need not match the one before the move.
    EXPECT_EQ(king->getKVDefautlZOrder(), 11);
}

TEST_F(UndoTest, FoundationToColumnUndoneTwiceEndsOnTheFoundationBothTimes) {
    Stored s;
    s.goals[2] = std::to_string(card(1, H)) + "," + std::to_string(card(2, H));
    s.cols[0] = entry(card(3, S), true);
    start(s);
    KVCard* two = byIndex(card(2, H));
    // The second round shows that the first undo left the card fit to be played again, not just
    // drawn in the right place.
    for (int round = 0; round < 2; ++round) {
        tapAt(markerPoint(2));
        ASSERT_EQ(col(0).back(), two);
        pressUndo();
        EXPECT_EQ(goal(2).back(), two);
        EXPECT_EQ(two->getCARD_STATE(), KVCard::STATE_FOUNDATION);
        // The ace below has 10, so the two comes back one above it.
        EXPECT_EQ(two->getKVDefautlZOrder(), 11);
        EXPECT_TRUE(near(two->getPosition(), scene->foundationPos(2)));
    }
    // Two rounds, each with one play and one undo.
    EXPECT_EQ(scene->getMoves(), 4);
}

TEST_F(UndoTest, UndoDoesNothingWithAnEmptyStackOrAfterTheGame) {
    Stored s;
    s.cols[0] = entry(card(9, S), true);
    start(s);
    scene->onUndo();
    EXPECT_EQ(scene->getMoves(), 0);
    s.stock = "5";
    start(s);
    tapAt(world(scene->stockPos()));
    // Ending the game by hand leaves a group on the stack, so the refusal below comes from the
    // game state and not from an empty stack.
    scene->mPlaying = false;
    scene->onUndo();
    EXPECT_EQ(scene->mVecUndo.size(), 1u);
    EXPECT_EQ(scene->getMoves(), 1);
}

TEST_F(UndoTest, RecordsThatFailTheirChecksChangeNothing) {
    Stored s;
    s.cols[0] = entry(card(9, S), true);
    s.cols[2] = entry(card(8, H), true);
    s.goals[0] = std::to_string(card(1, C));
    start(s);
    const std::string before = position();
    KVCard* eight = byIndex(card(8, H));
    KVCard* ace = byIndex(card(1, C));
    // The fields are from state, to state, from column, to column and card, where the column is
    // the foundation's number for state 5. In the first record column 2 does hold the eight, so
    // the bad source column 9 alone must stop it; the last has valid columns and lacks just the
    // card.
    const KVUndo records[] = {
        {4, 4, 9, 2, eight},    // column out of range
        {4, 5, -1, 0, ace},     // column out of range
        {5, 4, 4, 9, ace},      // foundation and column out of range
        {3, 5, 2, 2, eight},    // no such reversal
        {0, 44, 2, 2, eight},   // no such reversal
        {4, 4, 2, 0, nullptr},  // no card
    };
    for (const KVUndo& r : records) {
        SCOPED_TRACE(r.save());
        scene->processUndo(r);
        // The position is read after some time has passed, so a change that came late would show
        // too.
        host->advance(0.3);
        EXPECT_EQ(position(), before);
    }
}

TEST_F(UndoTest, UndoingEveryActionReturnsToTheDeal) {
    start();
    const std::string dealt = position();
    // Turn the whole stock over twice and play what the taps offer.
    for (int i = 0; i < 30; ++i) {
        // Either pile can be empty during play, and calling back() on an empty waste would be
        // undefined.
        if (!scene->mVecViewHiden.empty()) tapAt(world(scene->stockPos()));
        if (!scene->mVecViewShow.empty()) tap(scene->mVecViewShow.back());
    }
    // Besides proving that something was played, this makes the undoing below meaningful. That
    // loop ends because each press removes a group, which needs a game still in progress: after a
    // win undo does nothing.
    ASSERT_FALSE(scene->mVecUndo.empty());
    while (!scene->mVecUndo.empty()) pressUndo();
    EXPECT_EQ(position(), dealt);
    EXPECT_EQ(undoOpacity(), 150);
    expectSettled();
}

}  // namespace
}  // namespace klondiketest
