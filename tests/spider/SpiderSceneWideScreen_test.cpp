// On screens wider than the design shape the table is squeezed sideways around its middle:
// a run dropped on a column's drawn cards must land on that column, not on the one whose
// unsqueezed place lies under the finger.
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

using scenetest::Screen;

class SpiderWideScreen : public SpiderFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

TEST_P(SpiderWideScreen, DropOnTheDrawnColumnLandsThere) {
    struct Case {
        const char* what;
        int from;
        int target;
    } cases[] = {
        {"six of spades on the seven in column 0", 1, 0},
        {"eight of spades on the nine in column 9", 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored s;
        // 7S, 6S, 10S, 10S, 8S, 10S, 10S, 10S, 10S, 9S: the six fits only column 0 and the
        // eight only column 9; the outer columns are drawn furthest from their unsqueezed places.
        s.cols = {"7:1", "6:1", "10:1", "23:1", "8:1", "36:1", "49:1", "10:1", "23:1", "9:1"};
        start(spider::kFourSuits, s);
        KVCard* moved = top(c.from);
        const engine::Rect drawn = top(c.target)->getBoundingBox();
        drag(at(moved), {drawn.getMidX(), drawn.getMidY()});
        EXPECT_EQ(top(c.target), moved);
        EXPECT_EQ(moved->getCOL(), c.target);
        EXPECT_EQ(moved->getPosition(), moved->getKVDefautlPos());
        EXPECT_EQ(scene->getMoves(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderWideScreen, scenetest::wideScreens(),
                         scenetest::screenName);

}  // namespace
