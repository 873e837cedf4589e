/*
 * Makes moves and stock deals, takes them back with undo and checks that columns, card states,
 * positions and the undo button return to what they were. An action adds one group of records to
 * the scene's undo stack, and an undo removes the last group. Score and move count are not rolled
 * back: points stay, and the undo itself counts as a move.
 */
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

class SpiderUndo : public SpiderFixture {};

TEST_F(SpiderUndo, PlainMoveComesBack) {
    Stored s;
    s.cols = {"10:1", "11:1", "22:1,31:1", "", "", "", "", "20:1,32:1"};  // 5D; 6D on column 7
    s.score = 20;
    start(spider::kFourSuits, s);
    // A copy of the columns' card pointers: comparing it later proves that the very same cards
    // came back, not other copies with equal indices.
    const auto before = scene->mVec7Cols;
    KVCard* five = top(2);
    drag(at(five), dropPoint(7));
    ASSERT_EQ(top(7), five);
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 255);
    pressUndo();
    EXPECT_EQ(scene->mVec7Cols, before);
    EXPECT_EQ(five->getCOL(), 2);
    EXPECT_EQ(five->getPosition(), five->getKVDefautlPos());
    // Column 2 is centred at 72 * 2 + 36 = 180, and the 5 lies one face-up step of 35 below the 9.
    EXPECT_EQ(five->getKVDefautlPos(), engine::Vec2(180, 900 - 35));
    // One for the drag and one for the undo.
    EXPECT_EQ(scene->getMoves(), 2);
    EXPECT_EQ(scene->getScore(), 20);
    // The stack is empty again, so the button fades from 255 to 150.
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
    EXPECT_TRUE(col(2)[0]->getEnableShadown());  // the 9 is dimmed under the 5 again
}

TEST_F(SpiderUndo, UncoveredCardTurnsBackDownUnderTheRun) {
    Stored s;
    s.cols = {"2:0,46:1,6:1", "47:1"};
    start(spider::kFourSuits, s);
    KVCard* hidden = col(0)[0];
    drag(grip(col(0)[1]), dropPoint(1));
    EXPECT_TRUE(hidden->IsOpen());
    // Two cards moved off a card that turned up, 5 points each.
    EXPECT_EQ(scene->getScore(), 10);
    pressUndo();
    ASSERT_EQ(indices(col(0)), (std::vector<int>{2, 46, 6}));
    EXPECT_FALSE(hidden->IsOpen());
    EXPECT_EQ(hidden->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    // The bottom card is face down again, so the card on it lies only 17.5 lower, at 882.5; the
    // next follows at the face-up step of 35, at 847.5. Had the card stayed open, the run would
    // lie too low.
    EXPECT_EQ(col(0)[1]->getKVDefautlPos().y, 900 - 17.5f);
    EXPECT_EQ(col(0)[2]->getKVDefautlPos().y, 900 - 17.5f - 35);
    EXPECT_EQ(col(0)[2]->getKVDefautlZOrder(), col(0)[1]->getKVDefautlZOrder() + 1);
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47}));
    EXPECT_EQ(scene->getScore(), 10);  // undo never takes points away
}

TEST_F(SpiderUndo, StockDealGoesBackFaceDownAndDealsTheSameAgain) {
    start(spider::kFourSuits);
    // Copied before the deal empties the pile, to check both the cards and their order afterwards.
    const SpiderScene::Pile pile = scene->mVecViewHiden[4];
    scene->processTouchCardViewShow();
    host->advance(0.5);
    std::vector<KVCard*> dealt;
    for (int c = 0; c < 10; ++c) dealt.push_back(top(c));
    pressUndo();
    EXPECT_EQ(scene->mVecViewHiden[4], pile);
    for (int k = 0; k < 10; ++k) {
        KVCard* card = pile[k];
        EXPECT_FALSE(card->IsOpen());
        EXPECT_EQ(card->getCARD_STATE(), KVCard::STATE_STOCK);
        // For a stock card this number is its pile, not a table column.
        EXPECT_EQ(card->getCOL(), 4);
        EXPECT_EQ(card->getKVDefautlPos(), engine::Vec2(612, 1055));
        EXPECT_EQ(card->getKVDefautlZOrder(), 50 + k);
    }
    scene->processTouchCardViewShow();
    // Card k of the pile goes to column k, so the second deal matches the first only if the undo
    // kept the order within the pile.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(top(c), dealt[c]);
}

TEST_F(SpiderUndo, TwoUndosTakeBackTwoActionsThenNothing) {
    Stored s;
    s.cols = {"46:1", "47:1", "", "48:1"};
    start(spider::kFourSuits, s);
    drag(at(top(0)), dropPoint(1));       // 7 onto 8
    drag(grip(col(1)[0]), dropPoint(3));  // 8 7 onto 9
    EXPECT_EQ(scene->mVecUndo.size(), 2u);
    pressUndo();
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47, 46}));
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 255);
    pressUndo();
    EXPECT_EQ(indices(col(0)), (std::vector<int>{46}));
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
    const int moves = scene->getMoves();
    // Called directly, whatever state the button is in. With nothing to take back, not even the
    // move count may rise, unlike after a real undo.
    scene->onUndo();  // an empty stack changes nothing
    EXPECT_EQ(scene->getMoves(), moves);
}

TEST_F(SpiderUndo, RecordsOfAnUnknownKindAreSkipped) {
    Stored s;
    s.cols = {"46:1", "47:1"};
    start(spider::kFourSuits, s);
    KVCard* seven = top(0);
    // The first record names the waste, the second has the stock as its second state and the third
    // has no card. They go straight to processUndo, past the stack, and must leave both columns
    // alone.
    for (KVUndo record :
         {KVUndo{KVCard::STATE_WASTE, KVCard::STATE_COLUMN_OPEN, 1, 0, seven},
          KVUndo{KVCard::STATE_COLUMN_OPEN, KVCard::STATE_STOCK, 1, 0, seven},
          KVUndo{KVCard::STATE_COLUMN_OPEN, KVCard::STATE_COLUMN_OPEN, 1, 0, nullptr}}) {
        scene->processUndo(record);
    }
    EXPECT_EQ(indices(col(0)), (std::vector<int>{46}));
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47}));
}

TEST_F(SpiderUndo, ReturningFromTheBackgroundKeepsTheStack) {
    Stored s;
    s.cols = {"46:1", "47:1"};
    start(spider::kFourSuits, s);
    drag(at(top(0)), dropPoint(1));
    scene->didEnterBackground();
    scene->willEnterForeground();
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 255);
    // Cards are compared by index here, not by pointer, so the check holds even if another copy
    // fills the place after the return.
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47, 46}));
    pressUndo();
    EXPECT_EQ(indices(col(0)), (std::vector<int>{46}));
    EXPECT_EQ(indices(col(1)), (std::vector<int>{47}));
}

}  // namespace
