// Touches act on cards where they rest: a card still flying to its new place answers there,
// not where it is drawn on the way.
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

using scenetest::Screen;

class SpiderInFlight : public SpiderFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

// The four of hearts is tapped onto the five in column 0; a second tap where it lay, while
// it is still on its way, finds column 1 empty and changes nothing. Kings fill the other
// columns, so no other place takes the four.
TEST_P(SpiderInFlight, QuickSecondTapWhereACardLayFindsItGone) {
    Stored s;
    s.cols = {"44:1", "43:1", "13:1", "26:1", "39:1", "52:1", "13:1", "26:1", "39:1", "52:1"};
    start(spider::kFourSuits, s);
    const engine::Vec2 lay = at(top(1));
    host->tap(lay);
    host->advance(0.05);
    ASSERT_EQ(indices(col(0)), (std::vector<int>{44, 43}));
    host->tap(lay);
    host->advance(0.5);
    EXPECT_EQ(indices(col(0)), (std::vector<int>{44, 43}));
    EXPECT_TRUE(col(1).empty());
    EXPECT_EQ(scene->getMoves(), 1);
    // Where it rests now, it answers: the next tap sends it on to the empty column.
    tap(top(0));
    EXPECT_EQ(indices(col(1)), (std::vector<int>{43}));
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderInFlight, scenetest::everyScreen(), scenetest::screenName);

}  // namespace
