// A long column closes up above the button row on every screen, so each of its cards stays in
// sight and its last card can be tapped and dragged like any other.
#include "tests/freecell/FreeCellFixture.h"

namespace freecelltest {
namespace {

using scenetest::Screen;

class FreeCellLongColumn : public FreeCellFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }

    // Every card of the column ends above the buttons; gaps keep the index readable.
    void expectInSight(int c) {
        const float buttons = scenetest::buttonRowTop(scene);
        const auto& column = col(c);
        for (size_t i = 0; i < column.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(column[i]->getBoundingBox().getMinY(), buttons);
            EXPECT_EQ(column[i]->getPosition(), column[i]->getKVDefautlPos());
            if (i > 0) {
                EXPECT_GE(column[i - 1]->getKVDefautlPos().y - column[i]->getKVDefautlPos().y,
                          30 * 0.8f - 0.01f);
            }
        }
    }
};

// Column 7, under the Undo button: nineteen face-up cards ending in the ace of spades.
Stored longColumn() {
    std::vector<int> cards;
    for (int rank = 2; rank <= 10; ++rank) cards.push_back(card(rank, 'H'));
    for (int rank = 2; rank <= 10; ++rank) cards.push_back(card(rank, 'D'));
    cards.push_back(card(1, 'S'));
    return Stored{.cols = blocked({{7, openCol(cards)}})};
}

TEST_P(FreeCellLongColumn, NineteenCardsStayAboveTheButtonsAndTheLastAnswers) {
    ASSERT_TRUE(start(longColumn()));
    ASSERT_EQ(col(7).size(), 19u);
    expectInSight(7);

    KVCard* ace = top(7);
    tap(ace);  // home to a foundation
    ASSERT_EQ(indices(goal(0)), (std::vector<int>{card(1, 'S')}));
    expectInSight(7);

    pressUndo();
    ASSERT_EQ(top(7), ace);
    expectInSight(7);

    drag(ace, screen(goalPoint(0)));
    EXPECT_EQ(indices(goal(0)), (std::vector<int>{card(1, 'S')}));
    expectInSight(7);
}

INSTANTIATE_TEST_SUITE_P(Screens, FreeCellLongColumn, scenetest::designAndTallScreens(),
                         scenetest::screenName);

}  // namespace
}  // namespace freecelltest
