/*
 * Deals through the two buttons, through a new scene and through the deal helpers themselves, then
 * checks where the cards end up. The fixture's start waits a second for the deal to land, so
 * positions are read at rest. One running z-order ties the layout together: columns left to right
 * take 0 to 27 and the stock takes 28 to 51. The remaining tests cover the suit piles that feed a
 * deal and the state a reset leaves behind.
 */
#include <map>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

class DealsTest : public KlondikeFixture {};

TEST_F(DealsTest, BothDealsLayOutSevenColumnsAndAStockOf24) {
    struct Case {
        const char* button;
        engine::Vec2 at;
        const char* logLine;
    } cases[] = {
        {"Random Deal", {210, 50}, "mVec52Cards.size ran : 52"},
        {"Winning Deal", {405, 50}, "mVec52Cards.size : 52"},
    };
    // One scene serves both cases, so the second button has to clear the table that the first one
    // dealt. The stock tap in each pass leaves a move and an undo record, without which the zero
    // checks below would prove nothing.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tapAt(world(scene->stockPos()));  // some play first: the deal discards it
        host->tap(c.at);
        host->advance(1.0);
        EXPECT_TRUE(host->hasLogLine(c.logLine));
        EXPECT_TRUE(scene->isPlaying());
        EXPECT_EQ(scene->getScore(), 0);
        EXPECT_EQ(scene->getMoves(), 0);
        EXPECT_TRUE(scene->mVecUndo.empty());
        EXPECT_EQ(undoOpacity(), 150);
        // Counts cards in dealing order across the columns and on into the stock. Column 2, for
        // example, holds z-orders 3, 4 and 5, at heights 770, 748 and 726, and only the last of
        // them is face up.
        int k = 0;
        for (int c = 0; c < 7; ++c) {
            ASSERT_EQ(col(c).size(), size_t(c + 1));
            for (int j = 0; j <= c; ++j, ++k) {
                KVCard* d = col(c)[j];
                EXPECT_EQ(d->IsOpen(), j == c);
                EXPECT_EQ(d->getCARD_STATE(),
                          j == c ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
                EXPECT_EQ(d->getCOL(), c);
                EXPECT_EQ(d->getKVDefautlZOrder(), k);
                EXPECT_TRUE(near(d->getPosition(), scene->columnPos(c, 770 - 22.0f * j)));
                EXPECT_FLOAT_EQ(d->getScale(), 0.85f);
            }
        }
        ASSERT_EQ(scene->mVecViewHiden.size(), 24u);
        for (KVCard* d : scene->mVecViewHiden) {
            EXPECT_EQ(d->getKVDefautlZOrder(), k++);
            EXPECT_FALSE(d->IsOpen());
            EXPECT_EQ(d->getCOL(), -1);
            EXPECT_TRUE(near(d->getPosition(), scene->stockPos()));
        }
        EXPECT_TRUE(scene->mVecViewShow.empty());
        EXPECT_EQ(scene->goalsText(), "###");
        // The deck is dealt from its back: the last card gets z-order 0 in column 0, and the first
        // ends up last in the stock.
        EXPECT_EQ(scene->mVec52Cards.front()->getKVDefautlZOrder(), 51);
        EXPECT_EQ(scene->mVec52Cards.back()->getKVDefautlZOrder(), 0);
    }
}

TEST_F(DealsTest, WinningDealFromIndexOrderComesOutKingFirstPerSuit) {
    start();  // a new scene with nothing stored deals from the cards in index order
    EXPECT_EQ(col(0).front()->getNumCard(), 13);
    // Suit piles are drawn from their backs, so within a column each suit descends.
    for (int c = 0; c < 7; ++c) {
        // Maps a suit to the rank last seen in this column; a suit's first card has nothing to
        // compare with.
        std::map<int, int> lastRank;
        for (KVCard* d : col(c)) {
            auto it = lastRank.find(d->getKindCard());
            if (it != lastRank.end()) {
                EXPECT_LT(d->getNumCard(), it->second) << d->getNameCard();
            }
            lastRank[d->getKindCard()] = d->getNumCard();
        }
    }
}

TEST_F(DealsTest, SuitPilesAndTheirDraws) {
    start();
    CardList cards = {byIndex(40), byIndex(2), byIndex(14), byIndex(1), byIndex(27)};
    auto piles = scene->split4VecCardDeal(cards);
    EXPECT_EQ(indices(piles[0]), (std::vector<int>{2, 1}));
    EXPECT_EQ(indices(piles[1]), std::vector<int>{14});
    EXPECT_EQ(indices(piles[2]), std::vector<int>{27});
    EXPECT_EQ(indices(piles[3]), std::vector<int>{40});

    std::array<CardList, 4> empty;
    EXPECT_EQ(scene->getRandom4VecCard(empty), nullptr);
    // With one pile left a draw may miss it five times; it never invents a card.
    int got = 0, missed = 0;
    // Many rounds are needed because one draw shows only one of the two outcomes. Each round
    // refills the pile, since a hit removes its back card, 28, and leaves 27.
    for (int i = 0; i < 200; ++i) {
        std::array<CardList, 4> one;
        one[2] = {byIndex(27), byIndex(28)};
        KVCard* d = scene->getRandom4VecCard(one);
        if (d) {
            EXPECT_EQ(d, byIndex(28));
            EXPECT_EQ(one[2].size(), 1u);
            ++got;
        } else {
            ++missed;
        }
    }
    EXPECT_GT(got, 0);
    EXPECT_GT(missed, 0);
}

TEST_F(DealsTest, ResetTakesEveryCardOffTheTable) {
    start();
    tapAt(world(scene->stockPos()));
    scene->onReset();
    for (KVCard* d : scene->mVec52Cards) {
        EXPECT_EQ(d->getPosition(), scene->parkedCardPos());
        EXPECT_FALSE(d->IsOpen());
        EXPECT_EQ(d->getCARD_STATE(), KVCard::STATE_NONE);
        EXPECT_EQ(d->getCOL(), -1);
    }
    // Empty piles still write their separators: three for the foundations, none for stock and
    // waste, six for the columns, nine in all.
    EXPECT_EQ(scene->goalsText() + scene->viewHidenText() + scene->viewShowText() +
                  scene->sevenColsText(),
              "#########");
    EXPECT_FALSE(scene->isPlaying());
    EXPECT_EQ(scene->mVecGoalsBg.size(), 4u);
    EXPECT_EQ(scene->findCardByIndex(0), nullptr);
    EXPECT_EQ(scene->findCardByIndex(53), nullptr);
    EXPECT_EQ(scene->findCardByIndex(1)->getNameCard(), "1BICH");
}

}  // namespace
}  // namespace klondiketest
