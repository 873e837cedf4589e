#pragma once

#include <cstdint>
#include <vector>

#include "solver/Search.h"

namespace solver {

// Textbook FreeCell over a range of the classic numbered deals, spread over `jobs` threads;
// every solution is replayed through the move checker before it counts as won.
struct AnchorResult {
    unsigned first = 0, last = 0;
    std::vector<unsigned> lost, unknown, badReplay;
    std::uint64_t nodes = 0;
    double seconds = 0;  // wall time of the whole range
};

AnchorResult runAnchor(unsigned first, unsigned last, int jobs, Budget budget,
                       std::uint64_t bestFirstNodes = 50'000);

}  // namespace solver
