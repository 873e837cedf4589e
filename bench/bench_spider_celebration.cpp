// One frame of a won Spider game: the 104 cards flying into the celebration figures, the
// banner, and the suit particle bursts on every third or fourth card. Measures stepping the
// actions and particles and building the draw list.
#include <benchmark/benchmark.h>

#include <memory>

#include "hosts/headless/HeadlessHost.h"
#include "spider/SolitaireScene4.h"

#include "engine/Director.h"
#include "engine/DrawList.h"

namespace {

struct WonTable {
    HeadlessHost host;
    SpiderScene* scene = nullptr;

    WonTable() {
        auto built = std::make_unique<SolitaireScene4>();
        built->init();
        scene = built.get();
        host.runScene(std::move(built));
        host.advance(1.5);
        scene->runEffectWin();
    }
};

// Every frame of the looping celebration, so flights, rests and bursts are all in the mean.
void BM_SpiderCelebrationFrame(benchmark::State& state) {
    WonTable table;
    engine::Director& director = engine::Director::getInstance();
    engine::DrawList list;
    list.reserve(4096);
    size_t most = 0;
    for (auto _ : state) {
        director.tick(1.0 / 60.0);
        list.clear();
        director.buildDrawList(list);
        most = std::max(most, list.size());
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["most_quads"] = double(most);
}
BENCHMARK(BM_SpiderCelebrationFrame)->Unit(benchmark::kMicrosecond);

// Only the frames while the bursts of one figure are alive: the busiest part.
void BM_SpiderCelebrationBurstFrame(benchmark::State& state) {
    WonTable table;
    engine::Director& director = engine::Director::getInstance();
    engine::DrawList list;
    list.reserve(4096);
    int frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            state.PauseTiming();
            // Start the circle again and run it to the moment its bursts go off.
            director.getRunningScene()->stopAllActions();
            table.scene->runEffectWin1();
            table.host.advance(2.5);
            state.ResumeTiming();
        }
        ++frame;
        director.tick(1.0 / 60.0);
        list.clear();
        director.buildDrawList(list);
        quads = list.size();
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_SpiderCelebrationBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
