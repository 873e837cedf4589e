// Solve time per deal for each game's rules, on a fixed sample of seeds dealt by the games'
// own deal code (the same sample every run of one build). One iteration solves the whole
// sample; the rate is reported per deal.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "tools/solver/MsDeal.h"
#include "tools/solver/game/Modes.h"
#include "tools/solver/game/Table.h"

namespace {

constexpr unsigned kSeeds = 8;
const solver::Budget kBudget{.nodes = 100'000, .seconds = 30};

// Dealt once, on one headless host, before the first benchmark runs.
const std::vector<solver::Position>& sample(solver::Mode mode) {
    static const auto deals = [] {
        std::map<solver::Mode, std::vector<solver::Position>> out;
        HeadlessHost host;
        for (solver::Mode m : {solver::Mode::Klondike, solver::Mode::Spider1, solver::Mode::Spider2,
                               solver::Mode::Spider4, solver::Mode::FreeCell}) {
            for (unsigned seed = 1; seed <= kSeeds; ++seed) {
                engine::Scene* scene = solver::dealOnHost(host, m, false, seed);
                std::string error;
                if (scene)
                    if (auto p = solver::readTable(m, *scene, error)) out[m].push_back(*p);
            }
        }
        for (unsigned n = 1; n <= kSeeds; ++n)
            out[solver::Mode::FreeCellTextbook].push_back(solver::msDeal(n));
        return out;
    }();
    return deals.at(mode);
}

void BM_SolveDeals(benchmark::State& state, solver::Mode mode) {
    const auto& deals = sample(mode);
    std::size_t won = 0;
    for (auto _ : state) {
        won = 0;
        for (const auto& deal : deals) {
            const auto answer = solver::solvePosition(mode, deal, kBudget);
            won += answer.outcome == solver::Outcome::Won;
            benchmark::DoNotOptimize(answer.nodes);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * deals.size()));
    state.counters["won"] = static_cast<double>(won);
    state.counters["deals"] = static_cast<double>(deals.size());
}

BENCHMARK_CAPTURE(BM_SolveDeals, klondike, solver::Mode::Klondike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveDeals, spider1, solver::Mode::Spider1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveDeals, spider2, solver::Mode::Spider2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveDeals, spider4, solver::Mode::Spider4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveDeals, freecell, solver::Mode::FreeCell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveDeals, freecell_textbook_classic, solver::Mode::FreeCellTextbook)
    ->Unit(benchmark::kMillisecond);

}  // namespace
