// The statistics' reading of the store on fuzzed stored values: one value a line for the
// figures' keys and the game's record (written as text, or as an int when the line starts
// with '#'). Whatever is stored, every figure reads within 0 ... 99,999,999 (a best is
// none or within it), the record names a known deal and state, reading twice gives the same,
// writing what was read and reading it again gives it back unchanged, and counting a move,
// a win and a replacement keeps every figure in range and never loses a game.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "table/Counters.h"
#include "table/StatisticsStore.h"

namespace {

using namespace GameStatistics;

const char* const kKeys[] = {
    "kKeyStatsPlayed",     "kKeyStatsWon",          "kKeyStatsLost",
    "kKeyStatsStreak",     "kKeyStatsBestStreak",   "kKeyStatsBestTime",
    "kKeyStatsBestScore",  "kKeyStatsFewestMoves",  "kKeyStatsWinningPlayed",
    "kKeyStatsWinningWon", "kKeyStatsRandomPlayed", "kKeyStatsRandomWon",
    "kKeyStatsGame",       "kKeyStatsSaved",
};
const char* const kSuffix = "_spider";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "statistics: %s\n", what);
    std::abort();
}

bool inRange(int v) { return v >= 0 && v <= Counters::kMax; }

void expectInRange(const ModeStatistics& s) {
    for (int v : {s.played, s.won, s.lost, s.streak, s.bestStreak, s.winningDeal.played,
                  s.winningDeal.won, s.randomDeal.played, s.randomDeal.won}) {
        if (!inRange(v)) fail("a count out of range");
    }
    for (const auto& best : {s.bestSeconds, s.bestScore, s.fewestMoves}) {
        if (best && !inRange(*best)) fail("a best out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const std::string&) {});
    engine::resetLogOnce();
    engine::MemorySettingsStore store;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const char* stem : kKeys) {
        if (start > text.size()) break;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string key = std::string(stem) + kSuffix;
        if (!line.empty() && line[0] == '#') {
            store.setIntegerForKey(key, int(std::strtoll(line.c_str() + 1, nullptr, 10)));
        } else {
            store.setStringForKey(key, line);
        }
    }

    ModeStatistics stats = StatisticsStore::read(store, kSuffix);
    expectInRange(stats);
    if (!(StatisticsStore::read(store, kSuffix) == stats)) fail("two reads differ");
    GameRecord game = StatisticsStore::readGame(store, kSuffix);
    if (int(game.kind) < 0 || int(game.kind) > 2 || int(game.state) < 0 || int(game.state) > 2 ||
        !inRange(game.serial)) {
        fail("a record out of range");
    }
    if (!inRange(StatisticsStore::readSavedSerial(store, kSuffix))) fail("a serial out of range");

    StatisticsStore::write(store, kSuffix, stats);
    StatisticsStore::writeGame(store, kSuffix, game);
    if (!(StatisticsStore::read(store, kSuffix) == stats)) fail("figures change on a round trip");
    if (!(StatisticsStore::readGame(store, kSuffix) == game)) fail("the record changes");

    // Play on from what was read: a game begun, moved, won, and another one lost.
    const ModeStatistics before = stats;
    game = nextGame(game, DealKind::Random);
    countMove(stats, game);
    countWin(stats, game, {Counters::kMax, -1, 0});
    game = nextGame(game, DealKind::Winning);
    countMove(stats, game);
    countReplaced(stats, game);
    expectInRange(stats);
    if (stats.played < before.played || stats.won < before.won || stats.lost < before.lost ||
        stats.bestStreak < before.bestStreak || !stats.bestSeconds || !stats.fewestMoves) {
        fail("counting lost a figure");
    }
    StatisticsStore::write(store, kSuffix, stats);
    if (!(StatisticsStore::read(store, kSuffix) == stats)) fail("counted figures change");
    return 0;
}
