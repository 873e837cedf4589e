// Touches act on cards where they rest: a card still flying to its new place answers there,
// not where it is drawn on the way.
#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

using scenetest::Screen;

class InFlightTest : public KlondikeFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { makeHost(GetParam().frame); }
};

// A one-card stock turned twice in quick succession: the second tap, while the first card
// is still flying into the waste, turns the stock again instead of playing that card.
TEST_P(InFlightTest, QuickSecondTapOnTheStockTurnsItAgain) {
    Stored s;
    s.stock = "1";
    s.waste = "10,11,12";
    start(s);
    const engine::Vec2 stock = world(scene->stockPos());
    host->tap(stock);
    host->advance(0.05);
    EXPECT_EQ(scene->viewHidenText(), "10");
    EXPECT_EQ(scene->viewShowText(), "11,12,1");
    host->tap(stock);
    host->advance(0.6);
    EXPECT_EQ(scene->goalsText(), "###");
    EXPECT_EQ(scene->viewHidenText(), "11");
    EXPECT_EQ(scene->viewShowText(), "12,1,10");
    EXPECT_EQ(scene->getMoves(), 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, InFlightTest, scenetest::everyScreen(), scenetest::screenName);

}  // namespace
}  // namespace klondiketest
