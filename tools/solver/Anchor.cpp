#include "tools/solver/Anchor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "tools/solver/FreeCell.h"
#include "tools/solver/MsDeal.h"

namespace solver {

AnchorResult runAnchor(unsigned first, unsigned last, int jobs, Budget budget,
                       std::uint64_t bestFirstNodes) {
    AnchorResult result;
    result.first = first;
    result.last = last;
    const auto began = std::chrono::steady_clock::now();
    std::atomic<unsigned> next{first};
    std::mutex lock;
    const FreeCellGame game(FreeCellRules{.textbook = true});
    std::vector<FreeCellGame> variants;
    for (const auto& w : FreeCellGame::kWeighings)
        variants.emplace_back(FreeCellRules{.textbook = true}, w);
    auto work = [&] {
        for (unsigned n = next++; n <= last; n = next++) {
            const FreeCellPosition start = msDeal(n);
            const auto solution = solve(variants, start, budget, bestFirstNodes);
            const bool replayed =
                solution.outcome != Outcome::Won || replayWins(game, start, solution.moves);
            std::lock_guard<std::mutex> guard(lock);
            result.nodes += solution.nodes;
            if (!replayed) result.badReplay.push_back(n);
            if (solution.outcome == Outcome::Lost) result.lost.push_back(n);
            if (solution.outcome == Outcome::Unknown) result.unknown.push_back(n);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, jobs); ++i) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    for (auto* list : {&result.lost, &result.unknown, &result.badReplay})
        std::sort(list->begin(), list->end());
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

}  // namespace solver
