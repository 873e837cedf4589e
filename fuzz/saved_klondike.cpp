// Klondike's saved game read from fuzzed stored values; one line per key (see README.md).
#include "fuzz/SavedGameTarget.h"
#include "klondike/SolitaireScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = {"kKeyPlaying",  "kKeyGoals", "kKeyViewHiden",
                                                  "kKeyViewShow", "kKey7Cols", "kKeyScore",
                                                  "kKeyMove",     "kKeyTime",  "kKeyUndo"};
    return fuzzing::runSavedGame<SolitaireScene>(keys, fuzzing::lines(data, size));
}
