// On screens wider than the design shape the table is squeezed sideways around its middle:
// a card dropped on a column's drawn cards must land on that column, not on the one whose
// unsqueezed place lies under the finger.
#include "tests/freecell/FreeCellFixture.h"

namespace freecelltest {
namespace {

using scenetest::Screen;

class FreeCellWideScreen : public FreeCellFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

TEST_P(FreeCellWideScreen, DropOnTheDrawnColumnLandsThere) {
    struct Case {
        const char* what;
        int index;
        int target;
    } cases[] = {
        {"ten of hearts on the jack of spades", card(10, 'H'), 0},
        {"queen of clubs on the king of diamonds", card(12, 'C'), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ten fits only column 0 and the queen only column 7; the outer columns are drawn
        // furthest from their unsqueezed places.
        Stored s;
        s.cols = blocked({{1, openCol({card(10, 'H')})}, {6, openCol({card(12, 'C')})}});
        ASSERT_TRUE(start(s));
        KVCard* moved = byIndex(c.index);
        const engine::Rect drawn = top(c.target)->getBoundingBox();
        drag(moved, {drawn.getMidX(), drawn.getMidY()});
        EXPECT_EQ(top(c.target), moved);
        EXPECT_EQ(moved->getCOL(), c.target);
        EXPECT_EQ(moved->getPosition(), moved->getKVDefautlPos());
        EXPECT_EQ(scene->getMoves(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FreeCellWideScreen, scenetest::wideScreens(),
                         scenetest::screenName);

}  // namespace
}  // namespace freecelltest
