// The Spider games' saved games read from fuzzed stored values. The first line picks the
// member ("1", "2" or "4" suits; anything else 1), the others are one per key (README.md).
#include "fuzz/SavedGameTarget.h"
#include "spider/SolitaireScene2.h"
#include "spider/SolitaireScene3.h"
#include "spider/SolitaireScene4.h"

namespace {
std::vector<std::string> keysFor(const std::string& suffix) {
    std::vector<std::string> keys;
    for (const char* stem : {"kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKey7Cols", "kKeyScore",
                             "kKeyMove", "kKeyTime", "kKeyUndo"}) {
        keys.push_back(stem + suffix);
    }
    return keys;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> values = fuzzing::lines(data, size);
    const std::string member = values.empty() ? "" : values.front();
    if (!values.empty()) values.erase(values.begin());
    if (member == "2") return fuzzing::runSavedGame<SolitaireScene3>(keysFor("_spider3"), values);
    if (member == "4") return fuzzing::runSavedGame<SolitaireScene4>(keysFor("_spider4"), values);
    return fuzzing::runSavedGame<SolitaireScene2>(keysFor("_spider"), values);
}
