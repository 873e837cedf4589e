/*
 * Checks how a Spider scene builds its 104 cards, lays them out and deals from the stock. A start
 * without stored texts gives a random deal, while a start with them places named cards so that an
 * edge case can be set up directly. Cards not on the table wait in a pool, from which a lookup by
 * index removes them; a reset parks all cards and refills it. Random deals are checked by seeding
 * the shared generator twice with the same number and repeating its draws.
 */
#include <cstdlib>
#include <map>

#include "app/Common.h"
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

class SpiderTable : public SpiderFixture {};

TEST_F(SpiderTable, EachMemberBuildsItsOwnCardSet) {
    struct Case {
        const SpiderVariant* v;
        std::vector<int> indices;
        int copies;
    };
    // Spades and hearts, the 26 indices of the 2-suit game. The loop that fills the hearts list
    // appends to this one as well.
    std::vector<int> oneToThirteenAndHearts;
    for (int i = 1; i <= 13; ++i) oneToThirteenAndHearts.push_back(i);
    std::vector<int> hearts, all;
    for (int i = 40; i <= 52; ++i) hearts.push_back(i), oneToThirteenAndHearts.push_back(i);
    for (int i = 1; i <= 52; ++i) all.push_back(i);
    // Each set comes to 104 cards: 13 indices times 8, 26 times 4 and 52 times 2.
    const Case cases[] = {{&spider::kOneSuit, hearts, 8},
                          {&spider::kTwoSuits, oneToThirteenAndHearts, 4},
                          {&spider::kFourSuits, all, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v->sceneName);
        start(*c.v);
        EXPECT_EQ(scene->getSceneName(), c.v->sceneName);
        ASSERT_EQ(scene->mVec52Cards.size(), 104u);
        std::map<int, int> counts;
        for (KVCard* card : scene->mVec52Cards) {
            ++counts[card->getIndex()];
            EXPECT_FLOAT_EQ(card->getDefaultScale(), 0.65f);
        }
        // Must come before the lookups below: reading a missing index with [] would insert it with
        // a count of 0 and change the size.
        ASSERT_EQ(counts.size(), c.indices.size());
        for (int index : c.indices) EXPECT_EQ(counts[index], c.copies) << index;
        TearDown();
    }
}

TEST_F(SpiderTable, ResetEmptiesTheTableAndRefillsThePool) {
    start(spider::kFourSuits);
    scene->onReset();
    for (KVCard* card : scene->mVec52Cards) {
        EXPECT_EQ(card->getPosition(), scene->parkedCardPos());
        EXPECT_FALSE(card->IsOpen());
        EXPECT_FALSE(card->getEnableShadown());
        EXPECT_EQ(card->getCARD_STATE(), KVCard::STATE_NONE);
        EXPECT_EQ(card->getCOL(), -1);
    }
    EXPECT_EQ(scene->mVecCardPool.size(), 104u);
    EXPECT_FALSE(scene->mPlaying);
    EXPECT_TRUE(scene->mVecUndo.empty());
}

TEST_F(SpiderTable, FindCardByIndexTakesEachCopyOnce) {
    start(spider::kFourSuits);
    // Puts all 104 cards into the pool, so that both copies of 17 are there to be found.
    scene->onReset();
    KVCard* first = scene->findCardByIndex(17);
    KVCard* second = scene->findCardByIndex(17);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // With 4 suits there are two copies of an index, so a third request finds none.
    EXPECT_EQ(scene->findCardByIndex(17), nullptr);
    EXPECT_EQ(scene->findCardByIndex(0), nullptr);
    // Only the two successful lookups took a card out; the failed ones leave the pool as it is.
    EXPECT_EQ(scene->mVecCardPool.size(), 102u);
}

TEST_F(SpiderTable, LowestEmptyFoundation) {
    Stored s;
    // Fills foundations 0 and 1 in list order, which leaves 2 as the lowest empty one.
    s.goals = {fullGoal(4), fullGoal(3)};
    start(spider::kFourSuits, s);
    EXPECT_EQ(scene->GetIndexOfEmptyGoals(), 2);
}

// Only ranks decide what is dimmed; every member has its own cards for 9 7 6 5.
TEST_F(SpiderTable, DimmingFollowsRanksOnly) {
    struct Case {
        const SpiderVariant* v;
        std::string column;  // face-down card, then 9 7 6 5 face up
    };
    // The 7, 6 and 5 form a run that can be lifted and stay bright, even where their suits differ,
    // as in 46, 6, 44. The 9 is not one above the 7, so it is cut off from the run and dimmed.
    const Case cases[] = {{&spider::kOneSuit, "41:0,48:1,46:1,45:1,44:1"},
                          {&spider::kTwoSuits, "1:0,9:1,46:1,6:1,44:1"},
                          {&spider::kFourSuits, "1:0,22:1,46:1,6:1,44:1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v->sceneName);
        Stored s;
        s.cols = {c.column, "47:1"};
        start(*c.v, s);
        const auto& column = col(0);
        ASSERT_EQ(column.size(), 5u);
        EXPECT_FALSE(column[0]->getEnableShadown());  // face down: never tinted
        EXPECT_TRUE(column[1]->getEnableShadown());
        EXPECT_FALSE(column[2]->getEnableShadown());
        EXPECT_FALSE(column[3]->getEnableShadown());
        EXPECT_FALSE(column[4]->getEnableShadown());
        EXPECT_FALSE(top(1)->getEnableShadown());  // a lone face-up card
        TearDown();
    }
}

// --- deals --------------------------------------------------------------------------------

class SpiderDeal : public SpiderFixture {};

TEST_F(SpiderDeal, NewGameLaysOutFiftyFourCardsAndFiveStockPiles) {
    start(spider::kTwoSuits);
    // The deal order is the shuffle drawn from the generator; replay it.
    scene->onReset();
    // Taken before the deal because the replay has to draw from the cards in the same starting
    // order.
    const SpiderScene::Pile before = scene->mVec52Cards;
    Common::seedRandom(99);
    scene->onStartRandomDeal();
    // The deal has used up numbers from the generator, so it is set back to the same start for the
    // replay.
    Common::seedRandom(99);
    SpiderScene::Pile pool = before, order;
    while (!pool.empty()) {
        // The range shrinks with the pool, and the drawn card is erased so that the later ones
        // move up. The replay has to make the same calls in the same order, or the two sequences
        // drift apart.
        const int r = Common::getInstance().KVrandom(0, int(pool.size()) - 1);
        order.push_back(pool[r]);
        pool.erase(pool.begin() + r);
    }
    host->advance(1.5);

    const size_t sizes[] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(col(c).size(), sizes[c]) << c;
        for (size_t r = 0; r < sizes[c]; ++r) {
            KVCard* card = col(c)[r];
            // Cards are dealt row by row across the ten columns: five full rows use 50 cards and
            // the sixth gives one more to columns 0 to 3, 54 in all. Card 2 of column 3 is
            // therefore order[23].
            EXPECT_EQ(card, order[r * 10 + c]);
            // A fresh deal spaces face-down cards 22 apart, so the sixth card of a column lies at
            // 900 - 110 = 790.
            EXPECT_EQ(card->getKVDefautlPos(), engine::Vec2(72.0f * c + 36, 900.0f - 22 * r));
            EXPECT_EQ(card->getKVDefautlZOrder(), int(r * 10 + c));
            const bool isTop = r + 1 == sizes[c];
            EXPECT_EQ(card->IsOpen(), isTop);
            EXPECT_EQ(card->getCARD_STATE(),
                      isTop ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
            EXPECT_EQ(card->getCOL(), c);
        }
    }
    // The remaining 50 cards go round the five piles one at a time, so card j of pile p is
    // order[54 + 5 * j + p]; the last one is 54 + 45 + 4 = 103.
    EXPECT_EQ(order[54], scene->mVecViewHiden[0][0]);
    EXPECT_EQ(order[55], scene->mVecViewHiden[1][0]);
    EXPECT_EQ(order[103], scene->mVecViewHiden[4][9]);
    for (int p = 0; p < 5; ++p) {
        ASSERT_EQ(scene->mVecViewHiden[p].size(), 10u);
        for (int j = 0; j < 10; ++j) {
            KVCard* card = scene->mVecViewHiden[p][j];
            EXPECT_EQ(card->getKVDefautlZOrder(), 60 + 10 * p + j);
            // The piles overlap, half a column apart: pile 0 lies at x 468 and pile 4 at 612. The
            // draw order rises with the pile number, so each pile is drawn over the one to its
            // left.
            EXPECT_EQ(card->getPosition(), engine::Vec2(72 * (6 + 0.5f * p) + 36, 1055));
            EXPECT_FALSE(card->IsOpen());
            EXPECT_EQ(card->getCOL(), p);
        }
    }
    for (const auto& goal : scene->mVecGoals) EXPECT_TRUE(goal.empty());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getMoves(), 0);
    EXPECT_TRUE(scene->mPlaying);
}

TEST_F(SpiderDeal, HintWaitsUntilTheCardsHaveLanded) {
    start(spider::kFourSuits);
    scene->onStartRandomDeal();
    // The two checks close in on the moment of landing: the hint is still faded at 1.2 s and fully
    // shown at 1.3 s.
    host->advance(1.2);
    EXPECT_EQ(scene->mButtonHint->getOpacity(), 150);
    host->advance(0.1);
    EXPECT_EQ(scene->mButtonHint->getOpacity(), 255);
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
}

TEST_F(SpiderDeal, StockDealsHighestPileFirstAsOneUndoGroup) {
    Stored s;
    s.stock = {"1,2,3,4,5,6,7,8,9,10", "11,12,13,14,15,16,17,18,19,20",
               "21,22,23,24,25,26,27,28,29,30", "31,32,33,34,35,36,37,38,39,40",
               "41,42,43,44,45,46,47,48,49,50"};
    // Column 7 empty; column 1 ends on a face-down card (damaged but readable).
    s.cols = {"51:0,52:1", "14:0", "15:1", "16:1", "17:1", "18:1", "19:1", "", "20:1", "21:1"};
    s.score = 40;
    start(spider::kFourSuits, s);

    // Touching a card of pile 0 still deals pile 4, because the highest pile that has cards goes
    // first.
    host->tap(at(scene->mVecViewHiden[0][0]));  // any stock card deals
    EXPECT_TRUE(scene->mVecViewHiden[4].empty());
    EXPECT_EQ(scene->mVecViewHiden[3].size(), 10u);
    ASSERT_EQ(scene->mVecUndo.size(), 1u);
    const KVUndoGroup& group = scene->mVecUndo.back();
    ASSERT_EQ(group.size(), 10u);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(group[c].fromState, KVCard::STATE_STOCK);
        EXPECT_EQ(group[c].toState, KVCard::STATE_COLUMN_OPEN);
        // The source is the pile number, which an undo needs to put the cards back where they came
        // from.
        EXPECT_EQ(group[c].fromCol, 4);
        EXPECT_EQ(group[c].toCol, c);
        // Card c of the pile goes to column c, so 41 lands on column 0 and 50 on column 9. The
        // empty column 7 gets its card like the others.
        EXPECT_EQ(top(c)->getIndex(), 41 + c);
        EXPECT_TRUE(top(c)->IsOpen());
        EXPECT_EQ(top(c)->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
    }
    // The step depends on the card below. Column 0 ends on a face-up card at 882.5, so the new one
    // goes 35 lower, to 847.5; a face-down card at 900 gives a step of 22, to 878; in an empty
    // column the card starts at 900.
    EXPECT_EQ(top(0)->getKVDefautlPos().y, 882.5f - 35);
    EXPECT_EQ(top(1)->getKVDefautlPos().y, 900 - 22);
    EXPECT_EQ(top(2)->getKVDefautlPos().y, 900 - 35);
    EXPECT_EQ(top(7)->getKVDefautlPos(), engine::Vec2(72 * 7 + 36, 900));
    EXPECT_EQ(scene->getMoves(), 1);
    EXPECT_EQ(scene->getScore(), 40);

    for (int deal = 3; deal >= 0; --deal) {
        scene->processTouchCardViewShow();
        EXPECT_TRUE(scene->mVecViewHiden[deal].empty()) << deal;
    }
    EXPECT_EQ(scene->mVecUndo.size(), 5u);
    // With the stock empty the call must not add a group, or the next undo would take back
    // nothing.
    scene->processTouchCardViewShow();  // nothing left
    EXPECT_EQ(scene->mVecUndo.size(), 5u);
}

TEST_F(SpiderDeal, PileOfOtherThanTenIsNotDealt) {
    Stored s;
    // The highest pile holds nine cards and pile 0 holds three, so neither can give one card to
    // each of the ten columns.
    s.stock = {"1,2,3", "", "", "", "4,5,6,7,8,9,10,11,12"};
    s.cols = {"13:1"};
    start(spider::kFourSuits, s);
    scene->processTouchCardViewShow();
    EXPECT_EQ(scene->mVecViewHiden[4].size(), 9u);
    EXPECT_TRUE(scene->mVecUndo.empty());
}

TEST_F(SpiderDeal, NewDealEndsACelebration) {
    Stored s;
    // The argument runs 1, 2, 3, 4 twice, so each of the four values fills two of the eight
    // foundations, which is a finished game.
    for (int f = 0; f < 8; ++f) s.goals.push_back(fullGoal(f % 4 + 1));
    start(spider::kFourSuits, s);
    // Every figure is followed by the circle within 4 s, which tints the cards.
    host->advance(5.3);
    EXPECT_FALSE(scene->mPlaying);
    EXPECT_GT(scene->getNumberOfRunningActions(), 0u);
    scene->onStartRandomDeal();
    host->advance(1.5);
    EXPECT_TRUE(scene->mPlaying);
    // The celebration's actions must be stopped as well as the cards' colours reset, since an
    // action still running could tint the newly dealt cards.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    for (KVCard* card : scene->mVec52Cards) EXPECT_EQ(card->getColor(), engine::Color3B::white());
}

}  // namespace
