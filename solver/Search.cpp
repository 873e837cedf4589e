/*
 * Turns a search outcome into a fixed lower-case word, with "unknown" also covering values outside
 * the enum.
 */
#include "solver/Search.h"

namespace solver {

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace solver
