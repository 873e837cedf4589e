// FreeCell's saved game read from fuzzed stored values; one line per key (see README.md).
#include "freecell/SolitaireScene5.h"
#include "fuzz/SavedGameTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = {
        "kKeyPlayingFreecell",  "kKeyGoalsFreecell", "kKeyViewHidenFreecell",
        "kKeyViewShowFreecell", "kKey7ColsFreecell", "kKeyScoreFreecell",
        "kKeyMoveFreecell",     "kKeyTimeFreecell",  "kKeyUndoFreecell"};
    return fuzzing::runSavedGame<SolitaireScene5>(keys, fuzzing::lines(data, size));
}
