// The solver beside play: positions from real games (each deal of the game's own code, then
// some of a winning line and some random legal moves, as a player drifts off it), each
// searched as a scene would search it: the live limits, 2 ms slices, one thread. Reports the
// time to a verdict (median and 99th percentile over the sample), how long one slice really
// took (99th percentile and longest, the end that frees a search included), the most
// memory any one search held, and how often the verdict was "unknown".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "solver/Solver.h"
#include "tools/solver/game/Modes.h"
#include "tools/solver/game/Table.h"

namespace {

using solver::Mode;

constexpr unsigned kSeeds = 12;
constexpr std::chrono::milliseconds kSlice{2};

// The rule set's own moves and apply, whichever position type it plays on.
template <class Game, class State>
void drift(const Game& game, State& s, std::mt19937& random, int moves) {
    std::vector<typename Game::Move> options;
    std::vector<typename Game::Move> made;
    for (int i = 0; i < moves; ++i) {
        options.clear();
        game.moves(s, options);
        if (options.empty()) return;
        game.apply(s, options[random() % options.size()]);
        game.settle(s, made);
    }
}

// Positions along and beside a winning line of each deal.
std::vector<solver::Position> livePositions(Mode mode) {
    std::vector<solver::Position> deals;
    {
        HeadlessHost host;
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            engine::Scene* scene = solver::dealOnHost(host, mode, false, seed);
            std::string error;
            if (scene)
                if (auto p = solver::readTable(mode, *scene, error)) deals.push_back(*p);
        }
    }
    std::vector<solver::Position> out;
    std::mt19937 random(7);
    for (const auto& deal : deals) {
        out.push_back(deal);
        for (int moves : {10, 25, 50}) {
            solver::Position p = deal;
            std::visit(
                [&](auto& s) {
                    using S = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<S, solver::KlondikePosition>)
                        drift(solver::KlondikeGame(solver::Pruning::Plain), s, random, moves);
                    else if constexpr (std::is_same_v<S, solver::SpiderPosition>)
                        drift(
                            solver::SpiderGame({solver::spiderSuits(mode)}, solver::Pruning::Plain),
                            s, random, moves);
                    else
                        drift(solver::FreeCellGame({}, solver::FreeCellGame::kWeighings[0],
                                                   solver::Pruning::Plain),
                              s, random, moves);
                },
                p);
            out.push_back(p);
        }
    }
    return out;
}

const std::vector<solver::Position>& sample(Mode mode) {
    static std::map<Mode, std::vector<solver::Position>> cache;
    auto it = cache.find(mode);
    if (it == cache.end()) it = cache.emplace(mode, livePositions(mode)).first;
    return it->second;
}

void BM_LiveVerdict(benchmark::State& state, Mode mode) {
    const auto& positions = sample(mode);
    std::vector<double> ms;
    std::vector<double> slices;
    std::size_t peak = 0, unknown = 0;
    for (auto _ : state) {
        ms.clear();
        unknown = 0;
        for (const auto& p : positions) {
            solver::Solver search;
            const auto began = std::chrono::steady_clock::now();
            search.start(solver::rulesOf(mode), p, solver::Limits{.seconds = 1});
            while (search.verdict() == solver::Verdict::Searching) {
                const auto before = std::chrono::steady_clock::now();
                search.advance(kSlice);
                slices.push_back(std::chrono::duration<double, std::milli>(
                                     std::chrono::steady_clock::now() - before)
                                     .count());
            }
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count());
            peak = std::max(peak, search.peakBytes());
            unknown += search.verdict() == solver::Verdict::Unknown;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::sort(slices.begin(), slices.end());
    state.counters["slice_p99_ms"] = slices.empty() ? 0 : slices[slices.size() * 99 / 100];
    state.counters["slice_max_ms"] = slices.empty() ? 0 : slices.back();
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["unknown_pct"] = 100.0 * static_cast<double>(unknown) / double(ms.size());
    state.counters["positions"] = static_cast<double>(ms.size());
}

BENCHMARK_CAPTURE(BM_LiveVerdict, klondike, Mode::Klondike)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LiveVerdict, spider1, Mode::Spider1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LiveVerdict, spider2, Mode::Spider2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LiveVerdict, spider4, Mode::Spider4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LiveVerdict, freecell, Mode::FreeCell)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
