// Touches act on cards where they rest: a card still flying to its new place answers there,
// not where it is drawn on the way.
#include "tests/freecell/FreeCellFixture.h"

namespace freecelltest {
namespace {

using scenetest::Screen;

class FreeCellInFlight : public FreeCellFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

// The ten of hearts is tapped onto the jack of spades in column 0; a second tap where it
// lay, while it is still on its way, finds column 1 empty and changes nothing.
TEST_P(FreeCellInFlight, QuickSecondTapWhereACardLayFindsItGone) {
    ASSERT_TRUE(start(Stored{.cols = blocked({{1, openCol({card(10, 'H')})}})}));
    const engine::Vec2 lay = at(top(1));
    host->tap(lay);
    host->advance(0.05);
    ASSERT_EQ(top(0)->getIndex(), card(10, 'H'));
    host->tap(lay);
    host->advance(0.5);
    EXPECT_EQ(top(0)->getIndex(), card(10, 'H'));
    EXPECT_TRUE(col(1).empty());
    EXPECT_TRUE(cells().empty());
    EXPECT_EQ(scene->getMoves(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, FreeCellInFlight, scenetest::everyScreen(),
                         scenetest::screenName);

}  // namespace
}  // namespace freecelltest
