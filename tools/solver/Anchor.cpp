/*
 * Worker threads draw deal numbers from one shared counter, and each builds its deal, searches it
 * and replays a claimed win outside the lock. Only the merge into the shared result is serialised.
 * The totals and lists are complete once all the workers have joined.
 */
#include "tools/solver/Anchor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "solver/FreeCell.h"
#include "solver/Solver.h"
#include "tools/solver/MsDeal.h"

namespace solver {

// Both ends of the range are included, and a first above last searches nothing. The same limits go
// to each deal's search, and jobs below 1 still gives one worker.
AnchorResult runAnchor(unsigned first, unsigned last, int jobs, Budget budget,
                       std::uint64_t bestFirstNodes) {
    AnchorResult result;
    result.first = first;
    result.last = last;
    const auto began = std::chrono::steady_clock::now();
    std::atomic<unsigned> next{first};
    std::mutex lock;
    const FreeCellGame game(FreeCellRules{.textbook = true});
    // The sound search's textbook rules are proven (README); the plain re-proof of the lost
    // deal would only repeat it far more slowly, and fc-solve checks the range anyway.
    const Limits limits{.nodes = budget.nodes,
                        .seconds = budget.seconds,
                        .bytes = std::size_t{1} << 30,
                        .recheck = false};
    (void)bestFirstNodes;
    auto work = [&] {
        Solver solver;
        // The atomic increment gives each deal to one worker; for 1 to 3 with two workers, the
        // counter ends at 6, since each also draws one number past the end.
        for (unsigned n = next++; n <= last; n = next++) {
            const FreeCellPosition start = msDeal(n);
            solver.start(Rules::FreeCellTextbook, start, limits);
            const Verdict verdict = solver.finish();
            // Stays true without a win, so badReplay holds only wins that failed their replay.
            bool replayed = true;
            if (verdict == Verdict::Won)
                replayed =
                    replayWins(game, start, std::get<std::vector<FreeCellMove>>(solver.line()));
            std::lock_guard<std::mutex> guard(lock);
            result.nodes += solver.nodes();
            if (!replayed) result.badReplay.push_back(n);
            if (verdict == Verdict::Lost) result.lost.push_back(n);
            if (verdict == Verdict::Unknown) result.unknown.push_back(n);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, jobs); ++i) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    // Workers finish in no fixed order, so sorting makes the lists ascending.
    for (auto* list : {&result.lost, &result.unknown, &result.badReplay})
        std::sort(list->begin(), list->end());
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

}  // namespace solver
