// On screens wider than the design shape the table is squeezed sideways around its middle:
// a run dropped on a column's drawn cards must land on that column, not on the one whose
// unsqueezed place lies under the finger.
#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

using scenetest::Screen;

class WideScreenTest : public KlondikeFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { makeHost(GetParam().frame); }
};

// The six of hearts fits only the seven of clubs in column 0, the eight of diamonds only the
// nine of spades in column 6; the outer columns are drawn furthest from their unsqueezed places.
Stored edgeBoard() {
    Stored s;
    s.cols = {std::to_string(card(7, C)) + ":1",
              std::to_string(card(2, S)) + ":0," + std::to_string(card(6, H)) + ":1",
              std::to_string(card(12, D)) + ":1",
              std::to_string(card(12, H)) + ":1",
              std::to_string(card(3, D)) + ":0," + std::to_string(card(8, D)) + ":1",
              std::to_string(card(10, H)) + ":1",
              std::to_string(card(9, S)) + ":1"};
    return s;
}

TEST_P(WideScreenTest, DropOnTheDrawnColumnLandsThere) {
    struct Case {
        const char* what;
        int index;
        int target;
    } cases[] = {
        {"six of hearts on the seven of clubs", card(6, H), 0},
        {"eight of diamonds on the nine of spades", card(8, D), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(edgeBoard());
        KVCard* moved = byIndex(c.index);
        const engine::Rect drawn = col(c.target).back()->getBoundingBox();
        drag(moved, {drawn.getMidX(), drawn.getMidY()});
        EXPECT_EQ(col(c.target).back(), moved);
        EXPECT_EQ(moved->getCOL(), c.target);
        EXPECT_TRUE(near(moved->getPosition(), moved->getKVDefautlPos()));
        EXPECT_EQ(scene->getMoves(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WideScreenTest, scenetest::wideScreens(), scenetest::screenName);

}  // namespace
}  // namespace klondiketest
