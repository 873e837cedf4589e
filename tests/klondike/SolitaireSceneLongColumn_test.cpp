// A long column closes up above the button row on every screen, so each of its cards stays in
// sight and its last card can be tapped and dragged like any other.
#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

using scenetest::Screen;

class LongColumnTest : public KlondikeFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { makeHost(GetParam().frame); }

    // Every card of the column ends above the buttons; face-up gaps keep the index readable.
    void expectInSight(int c) {
        const float buttons = scenetest::buttonRowTop(scene);
        const CardList& column = col(c);
        for (size_t i = 0; i < column.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(column[i]->getBoundingBox().getMinY(), buttons);
            EXPECT_TRUE(near(column[i]->getPosition(), column[i]->getKVDefautlPos()));
            if (i > 0 && column[i - 1]->IsOpen()) {
                EXPECT_GE(column[i - 1]->getKVDefautlPos().y - column[i]->getKVDefautlPos().y,
                          30 * 0.85f - 0.01f);
            }
        }
    }
};

// Column 6, under the Undo button: six face down, then king to ace in alternating colours.
Stored longColumn() {
    Stored s;
    std::string text;
    for (int rank : {2, 3, 5, 6, 7, 9}) text += std::to_string(card(rank, H)) + ":0,";
    const int run[] = {card(13, S), card(12, H), card(11, C), card(10, D), card(9, S),
                       card(8, H),  card(7, C),  card(6, D),  card(5, S),  card(4, H),
                       card(3, C),  card(2, D),  card(1, S)};
    for (int index : run) text += std::to_string(index) + ":1,";
    text.pop_back();
    s.cols[6] = text;
    return s;
}

TEST_P(LongColumnTest, NineteenCardsStayAboveTheButtonsAndTheLastAnswers) {
    start(longColumn());
    ASSERT_EQ(col(6).size(), 19u);
    expectInSight(6);

    KVCard* ace = col(6).back();
    tap(ace);  // home to a foundation
    ASSERT_EQ(indices(goal(0)), (std::vector<int>{card(1, S)}));
    expectInSight(6);

    pressUndo();
    ASSERT_EQ(col(6).back(), ace);
    expectInSight(6);

    drag(ace, markerPoint(0));
    EXPECT_EQ(indices(goal(0)), (std::vector<int>{card(1, S)}));
    expectInSight(6);
}

INSTANTIATE_TEST_SUITE_P(Screens, LongColumnTest, scenetest::designAndTallScreens(),
                         scenetest::screenName);

}  // namespace
}  // namespace klondiketest
