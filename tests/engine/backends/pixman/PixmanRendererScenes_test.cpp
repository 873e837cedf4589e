// Frames drawn only where they changed must equal frames drawn whole, pixel for pixel, on
// the game's own scenes while things move: a deal, a drag, the celebrations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FrameDamage.h"
#include "engine/backends/pixman/PixmanRenderer.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "spider/SolitaireScene4.h"
#include "table/KVGameScene.h"

using namespace engine;

namespace {

struct Motion {
    const char* name;
    Size frame;
    std::function<std::unique_ptr<KVGameScene>()> make;
    // Runs before the compared frames (settling the table, starting the motion).
    std::function<void(HeadlessHost&, KVGameScene&)> before;
    // Runs at the start of frame `n` of the compared frames.
    std::function<void(HeadlessHost&, int n)> during;
    int frames;
};

void PrintTo(const Motion& m, std::ostream* os) { *os << m.name; }

std::unique_ptr<KVGameScene> klondike() {
    auto scene = std::make_unique<SolitaireScene>();
    scene->init();
    return scene;
}

std::unique_ptr<KVGameScene> spider() {
    auto scene = std::make_unique<SolitaireScene4>();
    scene->init();
    return scene;
}

void nothing(HeadlessHost&, int) {}

// The king at the bottom of the first column is dragged across the table and let go over
// nothing, so it flies home again.
void dragKing(HeadlessHost& host, int n) {
    const Vec2 from(49, 697), to(360, 400);
    if (n == 0) host.touchDown(from);
    if (n > 0 && n <= 20) host.touchMove(from + (to - from) * (float(n) / 20.0f));
    if (n == 21) host.touchUp(to);
}

int firstDifference(const PixmanRenderer& a, const PixmanRenderer& b) {
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const uint8_t*>(a.pixels()) + size_t(y) * a.strideBytes();
        const auto* rb = reinterpret_cast<const uint8_t*>(b.pixels()) + size_t(y) * b.strideBytes();
        if (std::memcmp(ra, rb, size_t(a.width()) * 4) != 0) return y;
    }
    return -1;
}

class DamagedFrames : public ::testing::TestWithParam<Motion> {};

TEST_P(DamagedFrames, EqualFullFramesPixelForPixel) {
    const Motion& m = GetParam();
    HeadlessHost::Options options;
    options.frameSize = m.frame;
    options.seed = 11;
    HeadlessHost host(options);
    auto made = m.make();
    KVGameScene* scene = made.get();
    host.runScene(std::move(made));
    m.before(host, *scene);

    Director& director = Director::getInstance();
    auto owned = std::make_unique<PixmanRenderer>();
    PixmanRenderer* damaged = owned.get();
    damaged->allocateTarget(int(m.frame.width), int(m.frame.height));
    director.setRenderer(std::move(owned));
    PixmanRenderer whole;
    whole.allocateTarget(int(m.frame.width), int(m.frame.height));

    int partial = 0;
    DrawList list;
    for (int n = 0; n < m.frames; ++n) {
        m.during(host, n);
        host.step();
        director.drawFrame();
        const FrameDamage& damage = director.getFrameDamage();
        if (!damage.isFull() && !damage.rects().empty()) ++partial;
        director.buildDrawList(list);
        whole.render(list, director.getWinSize());
        const int row = firstDifference(*damaged, whole);
        ASSERT_EQ(row, -1) << "frame " << n << " differs first in row " << row;
    }
    // The comparison is only worth something if frames were in fact drawn in parts.
    EXPECT_GT(partial, 0);
    director.setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DamagedFrames,
    ::testing::Values(
        Motion{
            "KlondikeDeal", {411, 846}, klondike, [](HeadlessHost&, KVGameScene&) {}, nothing, 120},
        Motion{"KlondikeDrag",
               {411, 846},
               klondike,
               [](HeadlessHost& host, KVGameScene&) { host.advance(3); },
               dragKing,
               60},
        Motion{"KlondikeCelebration",
               {1080, 1920},
               klondike,
               [](HeadlessHost& host, KVGameScene& scene) {
                   host.advance(3);
                   scene.runEffectWin();
               },
               nothing,
               150},
        Motion{"SpiderCelebration",
               {411, 846},
               spider,
               [](HeadlessHost& host, KVGameScene& scene) {
                   host.advance(3);
                   scene.runEffectWin();
               },
               nothing,
               200}),
    [](const ::testing::TestParamInfo<Motion>& info) { return std::string(info.param.name); });

}  // namespace
