// What the solver at the table costs a frame: a game opened on a fresh deal, stepped frame
// by frame on the real clock (2 ms slices of search a frame) until the table has its answer.
// Reports the longest frame and the frames the answer took; a frame must stay well inside
// the 16.7 ms of 60 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <time.h>

#include "app/SceneSwitch.h"
#include "assist/SolverAssistant.h"
#include "collection/Games.h"
#include "engine/Director.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVGameScene.h"

namespace {

// This thread's CPU time: what a frame's work costs, whatever else the machine runs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void searchBesidePlay(benchmark::State& state, const char* id, bool withAssistant) {
    double longest = 0, longestCpu = 0, total = 0;
    long frames = 0, runs = 0;
    for (auto _ : state) {
        HeadlessHost::Options options;
        options.seed = 7;
        HeadlessHost host(options);
        engine::Director::getInstance().setClockSimulated(false);  // slices by wall time
        auto built = gameWithId(id)->make();
        KVGameScene* scene = built.get();
        // The baseline: the same frames of the same deal without the solver at the table.
        if (!withAssistant) scene->setAssistant(nullptr);
        switchToScene(std::move(built));
        auto* assistant = static_cast<assist::SolverAssistant*>(scene->assistant());
        host.step();  // the deal's first frame: its flights start, no search yet
        constexpr int kBaselineFrames = 44;  // as many as the settling after a change
        for (int i = 0; i < 6000 && (assistant ? assistant->busy() : i < kBaselineFrames); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = cpuMs();
            host.step();
            longestCpu = std::max(longestCpu, cpuMs() - c0);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            longest = std::max(longest, ms);
            total += ms;
            ++frames;
        }
        ++runs;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["mean_frame_ms"] = frames ? total / double(frames) : 0;
    state.counters["frames_to_answer"] = runs ? double(frames) / double(runs) : 0;
}

BENCHMARK_CAPTURE(searchBesidePlay, klondike, "klondike", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(searchBesidePlay, spider4, "spider4", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(searchBesidePlay, spider4_without, "spider4", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(searchBesidePlay, freecell, "freecell", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
