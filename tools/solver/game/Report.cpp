/*
 * Deals a run of seeds on one headless host, solves the positions on several threads and keeps the
 * results in seed order, with helpers for shares and medians. The list of positions is finished
 * before the first worker starts, so the workers only read it; what they share for writing is an
 * atomic counter and a result list with one slot per position.
 */
#include "tools/solver/game/Report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "tools/solver/game/Table.h"

namespace solver {

DealSample sampleDeals(Mode mode, bool winning, unsigned first, unsigned count, int jobs,
                       Budget budget) {
    const auto began = std::chrono::steady_clock::now();
    DealSample sample;
    sample.mode = mode;
    sample.winning = winning;
    std::vector<Position> positions;
    std::vector<unsigned> seeds;
    {
        HeadlessHost host;
        for (unsigned seed = first; seed < first + count; ++seed) {
            engine::Scene* scene = dealOnHost(host, mode, winning, seed);
            std::string error;
            // A seed that cannot be dealt or read is left out, so the sample may hold fewer than
            // count deals. Positions and seeds grow together to keep their indexes matched.
            if (!scene) continue;
            if (auto position = readTable(mode, *scene, error)) {
                positions.push_back(std::move(*position));
                seeds.push_back(seed);
            }
        }
    }
    // Sized before the threads start: each worker then writes its own element without a lock, and
    // nothing is moved in memory.
    sample.deals.resize(positions.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < positions.size(); i = next++) {
            const Answer a = solvePosition(mode, positions[i], budget);
            sample.deals[i] = {seeds[i],  a.outcome,   a.moves,      a.nodes,
                               a.seconds, a.disagreed, a.unconfirmed};
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    sample.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return sample;
}

// For 8 hits of 10 this gives value 0.8, low about 0.49 and high about 0.94. A total of 0 gives
// zeros instead of a division by zero.
Share wilson(std::size_t hits, std::size_t total) {
    if (total == 0) return {};
    const double n = double(total), p = double(hits) / n, z = 1.959964, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Sorts its own copy. An even count averages the two middle values: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

}  // namespace solver
