#pragma once

#include <string>
#include <vector>

#include "tools/solver/game/Modes.h"

namespace solver {

// One deal of a sample: its seed and how the search ended.
struct DealOutcome {
    unsigned seed = 0;
    Outcome outcome = Outcome::Unknown;
    std::size_t moves = 0;
    std::uint64_t nodes = 0;
    double seconds = 0;
    bool disagreed = false;    // the plain re-proof won where the sound search said lost
    bool unconfirmed = false;  // the sound search said lost, the plain re-proof ran out
};

struct DealSample {
    Mode mode = Mode::Klondike;
    bool winning = false;
    std::vector<DealOutcome> deals;
    double wallSeconds = 0;
};

// Deals seeds first..first+count-1 with the game's own code (one headless host, in turn),
// then solves them on `jobs` threads.
DealSample sampleDeals(Mode mode, bool winning, unsigned first, unsigned count, int jobs,
                       Budget budget);

// A share with its 95 % Wilson score interval.
struct Share {
    double value = 0, low = 0, high = 0;
};
Share wilson(std::size_t hits, std::size_t total);

double median(std::vector<double> values);

}  // namespace solver
