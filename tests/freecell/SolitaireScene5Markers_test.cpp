// The foundations and free cells answer touches where they are drawn, on screens whose shape
// shifts and squashes the table: on the lower part of a marker's picture, and not just
// outside it.
#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

using scenetest::Screen;

// Where a touch goes relative to a marker's drawn picture, and whether it should count.
struct Probe {
    const char* name;
    bool inside;
};

constexpr Probe kProbes[] = {{"lower part", true}, {"just below", false}, {"just above", false}};

class Markers : public FreeCellFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }

    // The marker's picture on the screen, in scene coordinates.
    static engine::Rect drawn(const engine::Sprite* marker) {
        const engine::Size size = marker->getContentSize();
        return marker->getNodeToWorldTransform().applyToRect(
            engine::Rect(0, 0, size.width, size.height));
    }

    engine::Vec2 probePoint(const engine::Sprite* marker, const Probe& probe) {
        const engine::Rect box = drawn(marker);
        const float x = box.getMidX();
        if (!probe.inside)
            return {
                x, std::string(probe.name) == "just below" ? box.getMinY() - 4 : box.getMaxY() + 4};
        const engine::Vec2 point(x, box.getMinY() + 0.2f * box.size.height);
        // On these screens the table is moved, so the point lies outside the marker's box
        // taken as it is in the table's own space.
        EXPECT_FALSE(marker->getBoundingBox().containsPoint(point));
        return point;
    }

    // Column 0 holds only the ace of spades; no other column takes it.
    static Stored aceOnBlockedColumns() {
        return Stored{.cols = blocked({{0, openCol({card(1, 'S')})}})};
    }
};

TEST_P(Markers, FoundationGivesItsTopCardBackOnlyWhenItsPictureIsTouched) {
    for (const Probe& probe : kProbes) {
        start(Stored{.goals = {goalUpTo('D', 5)}, .cols = blocked({{2, ""}})});
        tapAt(probePoint(scene->mVecGoalsBg[0], probe));
        EXPECT_EQ(goal(0).size(), probe.inside ? 4u : 5u) << probe.name;
        EXPECT_EQ(col(2).size(), probe.inside ? 1u : 0u) << probe.name;
        EXPECT_EQ(scene->getMoves(), probe.inside ? 1 : 0) << probe.name;
    }
}

TEST_P(Markers, CardDroppedOnAFoundationPictureLandsThere) {
    for (const Probe& probe : kProbes) {
        start(aceOnBlockedColumns());
        KVCard* ace = top(0);
        drag(ace, probePoint(scene->mVecGoalsBg[1], probe));
        EXPECT_EQ(indices(goal(1)),
                  probe.inside ? std::vector<int>{card(1, 'S')} : std::vector<int>{})
            << probe.name;
        if (!probe.inside) {
            EXPECT_EQ(top(0), ace) << probe.name;
            EXPECT_EQ(ace->getPosition(), ace->getKVDefautlPos()) << probe.name;
        }
    }
}

TEST_P(Markers, CardDroppedOnTheFirstEmptyFreeCellPictureLandsThere) {
    const std::string nine = std::to_string(card(9, 'C'));
    for (const Probe& probe : kProbes) {
        Stored table = aceOnBlockedColumns();
        table.cells = nine;
        start(table);
        KVCard* ace = top(0);
        drag(ace, probePoint(scene->mVecCellsBg[1], probe));
        EXPECT_EQ(scene->viewShowText(),
                  probe.inside ? nine + "," + std::to_string(card(1, 'S')) : nine)
            << probe.name;
        if (!probe.inside) {
            EXPECT_EQ(top(0), ace) << probe.name;
            EXPECT_EQ(ace->getPosition(), ace->getKVDefautlPos()) << probe.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Markers, scenetest::tallScreens(), scenetest::screenName);

}  // namespace
