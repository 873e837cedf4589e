// What idle sleeping saves: ten seconds of the game at rest, drawn the way the window host
// draws (software renderer at the default 411 x 846 frame), once drawing only the frames in
// which the picture may change and once drawing every frame.
#include <benchmark/benchmark.h>

#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

constexpr int kFramesPerRun = 600;  // 10 s at 60 frames per second

void restingScreen(benchmark::State& state, bool klondike, bool idleSleeping) {
    HeadlessHost::Options options;
    options.frameSize = engine::Size(411.42856f, 845.7143f);
    options.seed = 7;
    HeadlessHost host(options);
    AppDelegate app;
    host.launch(app);
    auto& director = engine::Director::getInstance();
    director.setRenderer(engine::createOffscreenRenderer(411, 846));
    if (klondike) host.tapPixels(engine::Vec2(205.7f, 294.0f));  // "Basic Mode"
    host.advance(5);                                             // the deal's flights are over
    long drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRun; ++i) {
            if (!idleSleeping || director.pictureMayChange()) {
                director.drawFrame();
                ++drawn;
            }
            host.step();
        }
    }
    state.counters["frames_drawn_per_10s"] =
        benchmark::Counter(double(drawn) / double(state.iterations()));
    director.setRenderer(nullptr);
}

void BM_KlondikeAtRest_IdleSleeping(benchmark::State& s) { restingScreen(s, true, true); }
void BM_KlondikeAtRest_EveryFrame(benchmark::State& s) { restingScreen(s, true, false); }
void BM_MainMenuAtRest_IdleSleeping(benchmark::State& s) { restingScreen(s, false, true); }
void BM_MainMenuAtRest_EveryFrame(benchmark::State& s) { restingScreen(s, false, false); }

}  // namespace

BENCHMARK(BM_KlondikeAtRest_IdleSleeping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KlondikeAtRest_EveryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuAtRest_IdleSleeping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuAtRest_EveryFrame)->Unit(benchmark::kMillisecond);
