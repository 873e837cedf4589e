// lumorra-solve-anchor [FIRST LAST] [--jobs N]: textbook FreeCell over the classic numbered
// deals (default 1..32000); prints one JSON line and exits 0 only when exactly #11982 of
// the range is lost, nothing is unknown and every solution replays to a win.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/solver/Anchor.h"

// The JSON line is printed before the pass test, so a failing run still reports its figures; exit
// code 1 means the test failed, 2 that the arguments were refused.
int main(int argc, char** argv) {
    unsigned first = 1, last = 32000;
    // May be 0 where the platform cannot tell; it is passed on as it is unless --jobs replaces it.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    solver::Budget budget{.nodes = 20'000'000, .seconds = 600};
    std::uint64_t firstNodes = 50'000;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last, with no value after it, fails this test, is no positional
        // because of its dash, and ends in the usage text.
        if (arg == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else if (arg == "--first-nodes" && i + 1 < argc) {
            firstNodes = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--nodes" && i + 1 < argc) {
            budget.nodes = std::strtoull(argv[++i], nullptr, 10);
        } else if (!arg.empty() && arg[0] != '-' && positional < 2) {
            (positional++ == 0 ? first : last) =
                static_cast<unsigned>(std::strtoul(arg.c_str(), nullptr, 10));
        } else {
            std::fprintf(stderr,
                         "usage: lumorra-solve-anchor [FIRST LAST] [--jobs N] [--nodes N] "
                         "[--first-nodes N]\n");
            return 2;
        }
    }
    // A word that is no number parses as 0 and is caught here, as FIRST below 1 or as LAST below
    // FIRST. A lone FIRST runs up to 32000.
    if (first < 1 || last < first) {
        std::fprintf(stderr, "lumorra-solve-anchor: bad range %u..%u\n", first, last);
        return 2;
    }
    const auto r = solver::runAnchor(first, last, jobs, budget, firstNodes);
    nlohmann::json out{{"first", r.first}, {"last", r.last},       {"jobs", jobs},
                       {"lost", r.lost},   {"unknown", r.unknown}, {"badReplay", r.badReplay},
                       {"nodes", r.nodes}, {"seconds", r.seconds}};
    std::puts(out.dump().c_str());
    std::vector<unsigned> expected;
    // For 1..100 the list stays empty, so a single lost deal there fails the run.
    if (first <= 11982 && 11982 <= last) expected.push_back(11982);
    return r.lost == expected && r.unknown.empty() && r.badReplay.empty() ? 0 : 1;
}
