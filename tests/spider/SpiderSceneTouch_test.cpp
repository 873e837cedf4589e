/*
 * Plays touches against a Spider table set up from stored texts and checks which cards are lifted,
 * where a drop or a tap sends them, and how score, moves and undo records follow. A column text
 * lists its cards from the bottom up as index:flag, flag 1 meaning face up. Indices run ace to
 * king through spades 1 to 13, clubs 14 to 26, diamonds 27 to 39 and hearts 40 to 52, so 44 is the
 * 5 of hearts. Time is advanced after a touch so that the cards are at rest before their positions
 * are compared.
 */
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

class SpiderTouch : public SpiderFixture {};

TEST_F(SpiderTouch, PickUpTakesTheTouchedCardAndEverythingAboveIt) {
    // The ten of clubs, dimmed, under the eight, seven, six and five of hearts.
    lay(spider::kFourSuits, {{"7Cols", "1:0,23:1,47:1,46:1,45:1,44:1#########"}});
    struct Case {
        int depth;  // 0: the top card
        size_t picked;
    };
    // Depth counts down from the top: 1 is the 6 with the 5 on it, two cards, and 3 is the 8 with
    // three cards on it. Depth 4 is the ten, which the 8 does not continue, so touching it lifts
    // nothing.
    for (Case c : {Case{1, 2}, Case{3, 4}, Case{0, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.depth);
        KVCard* card = col(0)[col(0).size() - 1 - c.depth];
        // A covered card must be touched on the strip it leaves showing; elsewhere the card drawn
        // over it would take the touch.
        host->touchDown(c.depth == 0 ? at(card) : grip(card));
        ASSERT_EQ(scene->mVecTouchCards.size(), c.picked);
        if (c.picked > 0) {
            EXPECT_EQ(scene->mVecTouchCards.front(), card);
            EXPECT_EQ(card->getLocalZOrder(), card->getKVDefautlZOrder() + 100);
        }
        // Cancelling returns the lifted cards without a drop, so the next case finds the same
        // column.
        engine::Director::getInstance().touchCancelled();
        host->advance(0.5);
    }
}

TEST_F(SpiderTouch, DropRules) {
    struct Case {
        const char* name;
        engine::Vec2 point;
        int column;  // where the 5 ends, -1: refused
    };
    // The y of 500 is far below these short columns, whose first card lies at 900, so x alone
    // picks the column: 72 * 4 + 36 = 324 is the middle of column 4. At y 940 the drop is refused
    // even though the 6 in column 1 would take the 5.
    const Case cases[] = {
        {"on a 6 of the same colour", {72 * 1 + 36, 500}, 1},
        {"on a 6 of another suit", {72 * 4 + 36, 500}, 4},
        {"on a 7", {72 * 2 + 36, 500}, -1},
        {"on an empty column", {72 * 3 + 36, 500}, 3},
        {"finger at y 940", {72 * 1 + 36, 940}, -1},
        {"back on its own column", {36, 500}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored s;
        s.cols = {"1:0,18:1", "6:1", "46:1", "", "32:1"};  // 5C on a face-down card
        s.score = 100;
        start(spider::kFourSuits, s);
        KVCard* five = top(0);
        host->drag(at(five), c.point, 0.2);
        host->advance(0.5);
        if (c.column < 0) {
            EXPECT_EQ(top(0), five);
            // A refused drop must also bring the card back to its resting place, not just leave
            // the column's list unchanged.
            EXPECT_EQ(five->getPosition(), five->getKVDefautlPos());
            EXPECT_TRUE(scene->mVecUndo.empty());
            EXPECT_EQ(scene->getMoves(), 0);
            EXPECT_EQ(scene->getScore(), 100);
        } else {
            EXPECT_EQ(top(c.column), five);
            EXPECT_EQ(five->getCOL(), c.column);
            EXPECT_EQ(five->getPosition(), five->getKVDefautlPos());
            EXPECT_TRUE(top(0)->IsOpen());
            EXPECT_EQ(scene->getMoves(), 1);
            // One card moved off a face-down card, which turned up: 100 + 5.
            EXPECT_EQ(scene->getScore(), 105);
            ASSERT_EQ(scene->mVecUndo.size(), 1u);
            ASSERT_EQ(scene->mVecUndo[0].size(), 2u);
            // The turned card is recorded first and the moved 5 second, in one group, so a single
            // undo reverses both.
            EXPECT_EQ(scene->mVecUndo[0][0].fromState, KVCard::STATE_COLUMN_CLOSED);
        }
        // Called by hand so that the next case starts over; the test framework calls it once more
        // after the body, so it has to tolerate a second call.
        TearDown();
    }
}

TEST_F(SpiderTouch, FourteenPointsIsATapFifteenADrop) {
    for (float distance : {14.0f, 15.0f}) {
        SCOPED_TRACE(distance);
        Stored s;
        // Both the 6 in column 0 and the empty column 1 would take the 5, so a tap has a choice
        // and must prefer the 6.
        s.cols = {"45:1", "", "44:1"};
        start(spider::kFourSuits, s);
        KVCard* five = top(2);
        host->drag(at(five), at(five) + engine::Vec2(distance, 0), 0.1);
        host->advance(0.5);
        // The tap sends the 5 onto the 6; the short drop lands on its own column.
        EXPECT_EQ(five->getCOL(), distance < 15 ? 0 : 2);
        TearDown();
    }
}

TEST_F(SpiderTouch, MovingARunThatUncoversACardScoresFivePerCard) {
    Stored s;
    s.cols = {"2:0,46:1,6:1,18:1", "47:1"};  // 7H 6S 5C onto 8H
    start(spider::kFourSuits, s);
    KVCard* uncovered = col(0)[0];
    KVCard* seven = col(0)[1];
    // The three cards are of three suits; falling ranks are enough for them to be lifted and
    // dropped as one run.
    drag(grip(seven), grip(top(1)) + engine::Vec2(0, -200));

    ASSERT_EQ(col(1).size(), 4u);
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47, 46, 6, 18}));
    for (int i = 1; i < 4; ++i) {
        // Face-up cards lie 35 apart, so the run rests at y 865, 830 and 795 below the 8 at 900.
        EXPECT_EQ(col(1)[i]->getKVDefautlPos(), engine::Vec2(108, 900 - 35.0f * i));
        EXPECT_EQ(col(1)[i]->getKVDefautlZOrder(), 10 + i);
        EXPECT_EQ(col(1)[i]->getLocalZOrder(), 10 + i);
    }
    EXPECT_TRUE(uncovered->IsOpen());
    EXPECT_EQ(uncovered->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
    // Three moved cards at 5 points each, granted because a card was turned up; the number of
    // moves still rises by one.
    EXPECT_EQ(scene->getScore(), 15);
    EXPECT_EQ(scene->getMoves(), 1);
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    const KVUndoGroup& g = scene->mVecUndo[0];
    // One record for the turned card comes first, then one for each moved card from the bottom of
    // the run to its top.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].card, uncovered);
    EXPECT_EQ(g[0].fromState, KVCard::STATE_COLUMN_CLOSED);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(g[i].card, col(1)[i]);
        EXPECT_EQ(g[i].fromCol, 0);
        EXPECT_EQ(g[i].toCol, 1);
        EXPECT_EQ(g[i].fromState, KVCard::STATE_COLUMN_OPEN);
    }

    // Nothing uncovered: one move, no points.
    drag(grip(col(1)[2]), grip(uncovered) + engine::Vec2(0, -300));
    EXPECT_EQ(scene->getMoves(), 1);  // 6 onto an ace is refused
    drag(at(top(1)), {72 * 5 + 36, 400});
    EXPECT_EQ(scene->getMoves(), 2);
    EXPECT_EQ(scene->getScore(), 15);
}

// The dimmed card under a dealt-on 4 becomes the top once the 4 leaves.
TEST_F(SpiderTouch, RemovalRedimsTheSourceColumn) {
    Stored s;
    s.cols = {"22:1,4:1", "", "46:1"};  // 9C, 4S
    start(spider::kFourSuits, s);
    KVCard* nine = col(0)[0];
    // A 4 does not continue a 9, so the 9 cannot be lifted together with it and is shown dimmed.
    EXPECT_TRUE(nine->getEnableShadown());
    drag(at(top(0)), dropPoint(1));
    EXPECT_FALSE(nine->getEnableShadown());
    // The 9 was face up all along, so taking the 4 off it turns nothing over and scores nothing.
    EXPECT_EQ(scene->getScore(), 0);
}

TEST_F(SpiderTouch, TapPrefersLongRunsAndSameSuitTiesToTheLowerColumn) {
    struct Case {
        const SpiderVariant* v;
        const char* name;
        std::vector<std::string> cols;
        int expected;
    };
    // The cases pin the order of preference: a column of the same suit first, then the longer run
    // at its end, then the lower column number, with empty columns last. With two suits the 5 of
    // hearts goes onto the lone 6 of hearts in column 5, although the 6 of spades in column 3 ends
    // a run of three.
    const Case cases[] = {
        // 5H between 6S and 6H, each over a dimmed 9C.
        {&spider::kFourSuits,
         "same suit wins",
         {"1:0,44:1", "", "", "22:1,6:1", "", "22:1,45:1"},
         5},
        {&spider::kFourSuits,
         "tie to the lower column",
         {"1:0,31:1", "", "", "22:1,6:1", "", "22:1,45:1"},
         3},
        {&spider::kFourSuits,
         "empty column only as a last resort",
         {"1:0,44:1", "", "22:1,6:1"},
         2},
        {&spider::kFourSuits, "an empty column when nothing else", {"1:0,44:1", "", "10:1"}, 1},
        {&spider::kTwoSuits, "same suit wins", {"1:0,44:1", "", "", "9:1,6:1", "", "9:1,45:1"}, 5},
        {&spider::kTwoSuits,
         "suit beats a longer run",
         {"1:0,44:1", "", "", "8:1,7:1,6:1", "", "9:1,45:1"},
         5},
        // All hearts: only the run lengths count.
        {&spider::kOneSuit,
         "longer run",
         {"40:0,44:1", "", "", "48:1,45:1", "", "47:1,46:1,45:1"},
         5},
        {&spider::kOneSuit, "tie", {"40:0,44:1", "", "", "48:1,45:1", "", "48:1,45:1"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.v->sceneName) + ": " + c.name);
        Stored s;
        s.cols = c.cols;
        start(*c.v, s);
        KVCard* card = top(0);
        tap(card);
        EXPECT_EQ(card->getCOL(), c.expected);
        EXPECT_EQ(top(c.expected), card);
        TearDown();
    }
}

TEST_F(SpiderTouch, RepeatedTapsVisitEveryLegalColumnThenTheBest) {
    Stored s;
    // Only columns 3, 5 and 7 take a 5; column 6 takes the queens.
    s.cols = {"1:0,44:1",  "10:1", "11:1",      "22:1,6:1", "12:1",
              "22:1,45:1", "13:1", "35:1,19:1", "12:1",     "11:1"};
    start(spider::kFourSuits, s);
    KVCard* five = top(0);
    // The same-suit 6 in column 5 comes first, then the two others from the lower column up, 3 and
    // 7. Once all three have been visited the round starts again at 5.
    for (int expected : {5, 3, 7, 5, 3}) {
        tap(five);
        EXPECT_EQ(five->getCOL(), expected);
    }
    // The 5 sits on column 3 and has visited 3, 5 and 7; a different card clears that.
    EXPECT_EQ(scene->mLastTapCard, five);
    KVCard* queen = top(8);
    tap(queen);
    EXPECT_EQ(queen->getCOL(), 6);
    EXPECT_EQ(scene->mLastTapCard, queen);
    // Continuing the old round would lead to column 7. Going to 5 shows that the queen's tap made
    // the 5 start afresh with its best column.
    tap(five);
    EXPECT_EQ(five->getCOL(), 5);
}

TEST_F(SpiderTouch, TapWithNowhereToGoPutsTheCardBack) {
    Stored s;
    // All ten columns are occupied and there is no jack, so the ten has no legal target, not even
    // an empty column.
    s.cols = {"44:1", "10:1", "9:1", "8:1", "7:1", "6:1", "5:1", "4:1", "3:1", "2:1"};
    start(spider::kFourSuits, s);
    KVCard* ten = top(1);
    tap(ten);
    EXPECT_EQ(top(1), ten);
    EXPECT_EQ(ten->getPosition(), ten->getKVDefautlPos());
    EXPECT_EQ(scene->getMoves(), 0);
}

TEST_F(SpiderTouch, CancelledTouchPutsTheCardsBack) {
    Stored s;
    s.cols = {"46:1,45:1", "47:1"};
    start(spider::kFourSuits, s);
    KVCard* seven = col(0)[0];
    host->touchDown(grip(seven));
    host->touchMove(grip(seven) + engine::Vec2(60, -80));
    host->step();
    EXPECT_NE(seven->getPosition(), seven->getKVDefautlPos());
    // The cards were being dragged towards column 1, whose 8 would accept the 7, so a cancel
    // handled like a lifted finger could make a move here.
    engine::Director::getInstance().touchCancelled();
    EXPECT_TRUE(scene->mVecTouchCards.empty());
    host->advance(0.5);
    EXPECT_EQ(seven->getPosition(), seven->getKVDefautlPos());
    EXPECT_EQ(col(0).size(), 2u);
    EXPECT_EQ(scene->getMoves(), 0);
}

}  // namespace
