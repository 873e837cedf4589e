// A long column closes up above the button row on every screen, so each of its cards stays in
// sight and its last card can be tapped and dragged like any other.
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

using scenetest::Screen;

class SpiderLongColumn : public SpiderFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }

    // Every card of the column ends above the buttons; face-up gaps keep the index readable.
    void expectInSight(int c) {
        const float buttons = scenetest::buttonRowTop(scene);
        const SpiderScene::Pile& column = col(c);
        for (size_t i = 0; i < column.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(column[i]->getBoundingBox().getMinY(), buttons);
            EXPECT_EQ(column[i]->getPosition(), column[i]->getKVDefautlPos());
            if (i > 0 && column[i - 1]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN) {
                EXPECT_GE(column[i - 1]->getKVDefautlPos().y - column[i]->getKVDefautlPos().y,
                          30 * 0.65f - 0.01f);
            }
        }
    }
};

// Column 9, under the Undo button: five face down, then K-2 of hearts and K-5 of diamonds
// (26 cards). The six of diamonds waits on column 8, the six of clubs on column 7.
Stored longColumn() {
    Stored s;
    s.cols.assign(10, "");
    s.cols[7] = "19:1";
    s.cols[8] = "32:1";
    s.cols[9] = "1:0,2:0,3:0,4:0,5:0," + openRun(4, 13, 2) + "," + openRun(3, 13, 5);
    return s;
}

TEST_P(SpiderLongColumn, TwentySixCardsStayAboveTheButtonsAndTheLastAnswers) {
    start(spider::kFourSuits, longColumn());
    ASSERT_EQ(col(9).size(), 26u);
    expectInSight(9);

    KVCard* five = top(9);
    tap(five);  // onto the six of diamonds
    ASSERT_EQ(top(8), five);
    EXPECT_EQ(col(9).size(), 25u);
    expectInSight(9);

    pressUndo();
    ASSERT_EQ(top(9), five);
    expectInSight(9);

    drag(at(five), dropPoint(7));  // onto the six of clubs
    EXPECT_EQ(top(7), five);
    expectInSight(9);

    // King to six of diamonds to the empty column 0: seventeen cards fit, and the gaps grow
    // back to 17.5 below face-down cards and 35 between face-up ones.
    KVCard* king = col(9)[17];
    ASSERT_EQ(king->getIndex(), 39);
    drag(grip(king), dropPoint(0));
    ASSERT_EQ(col(9).size(), 17u);
    ASSERT_EQ(col(0).size(), 8u);
    for (size_t i = 0; i < 17; ++i) {
        const float y = 900 - 17.5f * float(std::min<size_t>(i, 5)) - 35 * float(i > 5 ? i - 5 : 0);
        EXPECT_FLOAT_EQ(col(9)[i]->getKVDefautlPos().y, y) << i;
    }
    expectInSight(9);
}

// The hint shows the four of spades going onto the long column where the move will really put
// it: at the closed-up place above the buttons, not a whole gap further down.
TEST_P(SpiderLongColumn, HintAimsWhereTheMoveLands) {
    Stored s = longColumn();
    s.cols[7] = "";
    s.cols[8] = "4:1";
    start(spider::kFourSuits, s);
    pressHint();
    ASSERT_TRUE(scene->mHintGhost->isVisible());
    ASSERT_EQ(scene->mHintToIndex, 9);
    const engine::Vec2 aimed = scene->mHintGhost->getKVDefautlPos();

    KVCard* four = top(8);
    drag(at(four), dropPoint(9));
    ASSERT_EQ(top(9), four);
    EXPECT_EQ(four->getKVDefautlPos(), aimed);
    expectInSight(9);
}

// A deal from the stock lengthens every column at once; the long one closes up as its new
// card arrives.
TEST_P(SpiderLongColumn, StockDealOntoALongColumnClosesItUp) {
    Stored s = longColumn();
    s.cols[9] = "1:0,2:0,3:0,4:0,5:0," + openRun(4, 13, 2) + "," + openRun(3, 13, 6);  // 25
    for (int c = 0; c < 7; ++c) s.cols[c] = "10:1";
    s.stock = {"14,15,16,17,18,20,21,22,23,24"};
    start(spider::kFourSuits, s);
    ASSERT_EQ(col(9).size(), 25u);
    const engine::Rect stock = scene->mVecViewHiden[0].back()->getBoundingBox();
    host->tap({stock.getMidX(), stock.getMidY()});
    host->advance(2.0);
    ASSERT_EQ(col(9).size(), 26u);
    expectInSight(9);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderLongColumn, scenetest::designAndTallScreens(),
                         scenetest::screenName);

}  // namespace
