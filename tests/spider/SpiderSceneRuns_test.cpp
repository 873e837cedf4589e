/*
 * Checks what follows once a king-to-ace run of one suit lies face up on top of a column: a timed
 * check moves it to a foundation, scores 65 and turns up the card beneath, and a later check finds
 * the win. The tests store a table, build the scene and advance the clock to just before or just
 * after a check, so the lengths of those advances are part of what they assert. A run completed by
 * a move or a deal joins that move's undo group, while one found on reading a game back is not
 * recorded.
 */
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

class SpiderRuns : public SpiderFixture {};

TEST_F(SpiderRuns, FourSuitRunLeavesForTheLowestEmptyFoundation) {
    Stored s;
    s.goals = {fullGoal(1)};
    s.cols = {"3:1,2:1," + openRun(4, 13, 1), "20:1"};
    s.score = 10;
    s.moves = 4;
    start(spider::kFourSuits, s);
    host->advance(0.2);
    EXPECT_EQ(col(0).size(), 15u);
    host->advance(0.1);  // the check runs 0.25 s after the table was read back

    EXPECT_EQ(indices(col(0)), (std::vector<int>{3, 2}));
    ASSERT_EQ(scene->mVecGoals[1].size(), 13u);
    // Foundation f takes z-orders from 13 * f + 10, so foundation 1 spans 23 for the king to 35
    // for the ace and overlaps neither neighbour.
    for (int k = 0; k < 13; ++k) {
        KVCard* card = scene->mVecGoals[1][k];
        EXPECT_EQ(card->getNumCard(), 13 - k);
        EXPECT_EQ(card->getCARD_STATE(), KVCard::STATE_FOUNDATION);
        EXPECT_EQ(card->getCOL(), 1);
        EXPECT_EQ(card->getKVDefautlZOrder(), 13 * 1 + 10 + k);
    }
    EXPECT_EQ(scene->getScore(), 10 + 65);
    // Going home scores, but it does not count as a move.
    EXPECT_EQ(scene->getMoves(), 4);
    host->advance(1.0);
    for (KVCard* card : scene->mVecGoals[1]) {
        EXPECT_EQ(card->getPosition(), engine::Vec2(72, 1055));
        EXPECT_EQ(card->getLocalZOrder(), card->getKVDefautlZOrder());
    }
    // The 2 lay under the king, outside the movable run. Now 3, 2 is the top run, so its dimming
    // must have been lifted.
    EXPECT_FALSE(col(0)[1]->getEnableShadown());

    // Read back with a completed run, the stack was empty: the run went home unrecorded.
    EXPECT_TRUE(scene->mVecUndo.empty());
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
}

// A game read back keeps no undo stack. A run found complete then goes home for good: were
// it recorded, Undo would put it back, the next check send it home and score it again.
TEST_F(SpiderRuns, RunReadBackCompleteGoesHomeOnceWhateverUndoIsPressed) {
    struct Case {
        const SpiderVariant* member;
        std::vector<std::string> cols;
        size_t leftInColumn0;
    };
    const Case cases[] = {
        {&spider::kOneSuit, {openRun(4, 13, 1)}, 0},
        {&spider::kTwoSuits, {"1:1," + openRun(4, 13, 1)}, 1},
        {&spider::kFourSuits, {"7:0," + openRun(4, 13, 1)}, 1},  // uncovers a face-down card
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member->sceneName);
        // start() makes a host only when there is none, so each case first drops the one before.
        host.reset();
        Stored s;
        s.cols = c.cols;
        s.score = 65;
        s.moves = 3;
        start(*c.member, s);
        host->advance(0.3);
        ASSERT_EQ(scene->mVecGoals[0].size(), 13u);
        EXPECT_EQ(col(0).size(), c.leftInColumn0);
        EXPECT_EQ(scene->getScore(), 130);
        EXPECT_TRUE(scene->mVecUndo.empty());
        EXPECT_EQ(undoOpacity(), 150);
        for (int press = 0; press < 3; ++press) {
            pressUndo();
            // Longer than the 0.25 s to a check, so a run wrongly put back would go home again and
            // push the score past 130.
            host->advance(0.3);
        }
        EXPECT_EQ(scene->mVecGoals[0].size(), 13u);
        EXPECT_TRUE(scene->mVecGoals[1].empty());
        EXPECT_EQ(scene->getScore(), 130);
        EXPECT_EQ(scene->getMoves(), 3);
        EXPECT_EQ(undoOpacity(), 150);
    }
}

TEST_F(SpiderRuns, WhatIsNotACompletedRun) {
    struct Case {
        const SpiderVariant* v;
        const char* name;
        std::string column;
    };
    std::string mixed;
    for (int rank = 13; rank >= 1; --rank) {
        if (!mixed.empty()) mixed += ',';
        // Odd ranks become hearts and even ones spades: 13 gives 52, 12 gives 12, 11 gives 50, and
        // so on down to 40.
        mixed += std::to_string(rank % 2 ? 39 + rank : rank) + ":1";  // hearts and spades
    }
    // Each column breaks one condition. In the last, a face-down ace parts the king from the
    // queen, so the top thirteen cards begin with that ace and not with a king.
    const Case cases[] = {
        {&spider::kTwoSuits, "two suits mixed", mixed},
        {&spider::kFourSuits, "twelve cards", openRun(4, 13, 2)},
        {&spider::kFourSuits, "a face-down card inside", "52:0," + openRun(4, 12, 1)},
        {&spider::kOneSuit, "queen to ace over a king elsewhere", "52:1,40:0," + openRun(4, 12, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored s;
        s.cols = {c.column};
        start(*c.v, s);
        const size_t before = col(0).size();
        host->advance(1.0);
        EXPECT_EQ(col(0).size(), before);
        // Foundation 0 is still the first empty one, so no run has gone home.
        EXPECT_EQ(scene->GetIndexOfEmptyGoals(), 0);
        TearDown();
    }
    // A mixed run is still one movable run.
    Stored s;
    s.cols = {mixed};
    start(spider::kTwoSuits, s);
    for (KVCard* card : col(0)) EXPECT_FALSE(card->getEnableShadown());
}

TEST_F(SpiderRuns, OneSuitRunLeavesTheFourteenthCardBehind) {
    Stored s;
    s.cols = {"52:1," + openRun(4, 13, 1)};
    start(spider::kOneSuit, s);
    host->advance(0.3);
    // The column starts with two kings of hearts. Only the top thirteen cards leave, so the lower
    // king stays.
    EXPECT_EQ(indices(col(0)), (std::vector<int>{52}));
    EXPECT_EQ(scene->mVecGoals[0].size(), 13u);
}

TEST_F(SpiderRuns, RunOverAFaceDownCardTurnsItWithoutPoints) {
    Stored s;
    s.cols = {"7:0," + openRun(4, 13, 1)};
    start(spider::kFourSuits, s);
    host->advance(0.3);
    ASSERT_EQ(col(0).size(), 1u);
    EXPECT_TRUE(col(0)[0]->IsOpen());
    EXPECT_EQ(col(0)[0]->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
    // The run's 65 and nothing for the turned 7, whereas a card uncovered by the player's own move
    // earns 5, as the next test shows.
    EXPECT_EQ(scene->getScore(), 65);
}

TEST_F(SpiderRuns, UndoOfTheCompletingMoveTakesBackBoth) {
    Stored s;
    s.cols = {"7:0," + openRun(4, 13, 2), "8:0,40:1"};
    s.score = 30;
    start(spider::kFourSuits, s);
    KVCard* ace = top(1);
    drag(at(ace), dropPoint(0));  // completes the run; uncovers the 8
    host->advance(0.5);
    EXPECT_EQ(scene->mVecGoals[0].size(), 13u);
    // 5 for uncovering the 8 and 65 for the run.
    EXPECT_EQ(scene->getScore(), 30 + 5 + 65);
    EXPECT_EQ(scene->getMoves(), 1);
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    // King to 2, the turn of the 7, the ace, then the move itself (turn of the 8, ace).
    const KVUndoGroup& g = scene->mVecUndo[0];
    // The run's records stand ahead of the move's, and Undo works from the front: king to 2 return
    // to column 0, the 7 turns down, the ace comes back onto the 2, the 8 turns down and the ace
    // goes home to column 1. The ace thus retraces both of its steps, the later one first.
    ASSERT_EQ(g.size(), 12u + 1 + 1 + 2);
    EXPECT_EQ(g[0].card->getNumCard(), 13);
    EXPECT_EQ(g[0].toState, KVCard::STATE_FOUNDATION);
    EXPECT_EQ(g[12].fromState, KVCard::STATE_COLUMN_CLOSED);
    EXPECT_EQ(g[13].card, ace);
    EXPECT_EQ(g[13].toState, KVCard::STATE_FOUNDATION);
    EXPECT_EQ(g[14].fromState, KVCard::STATE_COLUMN_CLOSED);
    EXPECT_EQ(g[15].card, ace);
    EXPECT_EQ(g[15].toState, KVCard::STATE_COLUMN_OPEN);

    pressUndo();
    EXPECT_TRUE(scene->mVecGoals[0].empty());
    ASSERT_EQ(col(0).size(), 13u);
    // The king must sit 35 below the 7, the gap under a face-up card; under a face-down one it
    // would be 17.5.
    EXPECT_FALSE(col(0)[0]->IsOpen());
    // The king returned while the 7 was still face up; the 7 turns down after.
    EXPECT_EQ(col(0)[1]->getKVDefautlPos().y, 900 - 35.0f);
    EXPECT_EQ(col(0)[12]->getNumCard(), 2);
    EXPECT_EQ(indices(col(1)), (std::vector<int>{8, 40}));
    EXPECT_FALSE(col(1)[0]->IsOpen());
    // Undo leaves the score at 100 and is itself counted as a move, so 1 becomes 2.
    EXPECT_EQ(scene->getScore(), 100);
    EXPECT_EQ(scene->getMoves(), 2);
    host->advance(1.0);
    EXPECT_TRUE(scene->mVecGoals[0].empty());  // the broken run stays
}

TEST_F(SpiderRuns, OneStockDealCompletingTwoRunsIsOneUndo) {
    Stored s;
    // The two leading aces of hearts land on columns 0 and 1 and complete both runs with one deal.
    s.stock = {"40,40,14,15,16,17,18,19,20,21"};
    s.cols = {"1:0," + openRun(4, 13, 2),
              "2:0," + openRun(4, 13, 2),
              "3:1",
              "4:1",
              "5:1",
              "6:1",
              "7:1",
              "8:1",
              "9:1",
              "10:1"};
    start(spider::kFourSuits, s);
    // Copies taken before the deal. They hold card pointers, so after the undo even the two
    // identical aces must be back in their own slots.
    const std::vector<KVPile> columns = scene->mVec7Cols;
    const SpiderScene::Pile pile = scene->mVecViewHiden[0];
    scene->processTouchCardViewShow();
    host->advance(1.0);
    EXPECT_EQ(scene->mVecGoals[0].size(), 13u);
    EXPECT_EQ(scene->mVecGoals[1].size(), 13u);
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    // 38 records: ten dealt cards, thirteen for each run, and the turns of the two cards uncovered
    // in columns 0 and 1.
    EXPECT_EQ(scene->mVecUndo[0].size(), 10u + 13 + 13 + 2);
    EXPECT_EQ(scene->getMoves(), 1);

    pressUndo();
    host->advance(1.0);
    EXPECT_EQ(scene->mVecViewHiden[0], pile);
    EXPECT_EQ(scene->mVec7Cols, columns);
    for (const auto& goal : scene->mVecGoals) EXPECT_TRUE(goal.empty());
    for (KVCard* card : pile) EXPECT_FALSE(card->IsOpen());
}

// --- the win ---------------------------------------------------------------------------

class SpiderWin : public SpiderFixture {
protected:
    Stored lastRunOnTheTable() {
        Stored s;
        // The suits go 1, 2, 3, 4, 1, 2, 3. With the hearts still on the table, each suit has two
        // runs and all 104 cards are placed.
        for (int f = 0; f < 7; ++f) s.goals.push_back(fullGoal(f % 4 + 1));
        s.cols = {openRun(4, 13, 1)};
        s.seconds = 100;
        return s;
    }
    bool winSoundPlayed() {
        for (const std::string& file : host->audio().played()) {
            if (file.find("_win") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(SpiderWin, EighthRunWinsAndTheCelebrationFollows) {
    start(spider::kFourSuits, lastRunOnTheTable());
    // The run is home by 0.3 s, the game is over by 0.55 s, and the win sound falls between 1.0
    // and 1.15 s.
    host->advance(0.3);
    EXPECT_EQ(scene->mVecGoals[7].size(), 13u);
    EXPECT_TRUE(scene->mPlaying);
    host->advance(0.25);  // the next check finds every foundation full
    EXPECT_FALSE(scene->mPlaying);
    // Compared again over three seconds later, since the game clock has to stop with the win.
    const int seconds = scene->getSeconds();
    host->advance(0.45);
    EXPECT_FALSE(winSoundPlayed());
    host->advance(0.15);
    EXPECT_TRUE(winSoundPlayed());
    host->advance(3.0);
    EXPECT_EQ(scene->getSeconds(), seconds);
    EXPECT_TRUE(scene->mWinPicture->isVisible());

    // Nothing to undo or hint once won; leaving and coming back deals a new game.
    const int moves = scene->getMoves();
    pressUndo();
    scene->callbackButtonHint();
    EXPECT_EQ(scene->getMoves(), moves);
    EXPECT_FALSE(scene->mHintGhost->isVisible());
    scene->didEnterBackground();
    EXPECT_FALSE(
        engine::Director::getInstance().getSettings().getBoolForKey("kKeyPlaying_spider4"));
    scene->willEnterForeground();
    EXPECT_TRUE(scene->mPlaying);
    // The stored game had no stock, so a full fifth pile can only come from a new deal.
    EXPECT_EQ(scene->mVecViewHiden[4].size(), 10u);
}

TEST_F(SpiderWin, SevenFoundationsAreNoWin) {
    Stored s = lastRunOnTheTable();
    // All 104 cards are placed again, but the last ace lies apart, so the eighth run stays
    // incomplete through several checks.
    s.cols = {openRun(4, 13, 2), "40:1"};
    start(spider::kFourSuits, s);
    host->advance(2.0);
    EXPECT_TRUE(scene->mPlaying);
    EXPECT_FALSE(winSoundPlayed());
}

}  // namespace
