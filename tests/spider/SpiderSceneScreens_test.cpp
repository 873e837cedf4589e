// The stock answers touches where it is drawn, on screens whose shape shifts and squashes the
// table: on the lower part of its picture, and not just outside it.
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

using scenetest::Screen;

class SpiderScreens : public SpiderFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

TEST_P(SpiderScreens, StockDealsOnlyWhenItsPictureIsTouched) {
    struct Probe {
        const char* name;
        bool deals;
    };
    for (const Probe probe :
         {Probe{"just below", false}, Probe{"just above", false}, Probe{"lower part", true}}) {
        start(spider::kFourSuits);
        ASSERT_EQ(scene->mVecViewHiden[4].size(), 10u);
        // The top stock card's box is on the screen already.
        const engine::Rect box = scene->mVecViewHiden[4].back()->getBoundingBox();
        const float y = probe.deals ? box.getMinY() + 0.2f * box.size.height
                        : std::string(probe.name) == "just below" ? box.getMinY() - 4
                                                                  : box.getMaxY() + 4;
        host->tap({box.getMidX(), y});
        host->advance(0.5);
        EXPECT_EQ(scene->mVecViewHiden[4].size(), probe.deals ? 0u : 10u) << probe.name;
        EXPECT_EQ(scene->getMoves(), probe.deals ? 1 : 0) << probe.name;
    }
}

INSTANTIATE_TEST_SUITE_P(TallScreens, SpiderScreens, scenetest::tallScreens(),
                         scenetest::screenName);

}  // namespace
