/*
 * Keeps each mode's statistics in the settings store, one key per figure, made of a stem and the
 * mode's suffix. Three tables tie the stems to members of ModeStatistics, and read and write walk
 * the same tables, so a row added to one of them is both loaded and stored. The current game is a
 * single text of three numbers, accepted or rejected as a whole. Reading checks the range of what
 * it finds, and the figures are clamped on their way out.
 */
#include "table/StatisticsStore.h"

#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/SettingsValue.h"
#include "table/Counters.h"

namespace StatisticsStore {

using GameStatistics::DealKind;
using GameStatistics::GameRecord;
using GameStatistics::ModeStatistics;

namespace {

const char* const kKeyGame = "kKeyStatsGame";
const char* const kKeySaved = "kKeyStatsSaved";

// The counts, each with the figure it holds.
struct CountKey {
    const char* stem;
    int ModeStatistics::*count;
};
// The stems are the stored names: after renaming one, the values saved under the old name would no
// longer be found and would read as zero.
const CountKey kCounts[] = {
    {"kKeyStatsPlayed", &ModeStatistics::played},
    {"kKeyStatsWon", &ModeStatistics::won},
    {"kKeyStatsLost", &ModeStatistics::lost},
    {"kKeyStatsStreak", &ModeStatistics::streak},
    {"kKeyStatsBestStreak", &ModeStatistics::bestStreak},
};
struct BestKey {
    const char* stem;
    std::optional<int> ModeStatistics::*best;
};
const BestKey kBests[] = {
    {"kKeyStatsBestTime", &ModeStatistics::bestSeconds},
    {"kKeyStatsBestScore", &ModeStatistics::bestScore},
    {"kKeyStatsFewestMoves", &ModeStatistics::fewestMoves},
};
// Reaches a figure in two steps, first the kind of deal inside ModeStatistics, then the count
// inside that: "kKeyStatsRandomWon" leads to stats.randomDeal.won.
struct DealKey {
    const char* stem;
    GameStatistics::DealCounts ModeStatistics::*deal;
    int GameStatistics::DealCounts::*count;
};
const DealKey kDeals[] = {
    {"kKeyStatsWinningPlayed", &ModeStatistics::winningDeal, &GameStatistics::DealCounts::played},
    {"kKeyStatsWinningWon", &ModeStatistics::winningDeal, &GameStatistics::DealCounts::won},
    {"kKeyStatsRandomPlayed", &ModeStatistics::randomDeal, &GameStatistics::DealCounts::played},
    {"kKeyStatsRandomWon", &ModeStatistics::randomDeal, &GameStatistics::DealCounts::won},
};

void reportDamaged(const std::string& key, const char* readsAs) {
    engine::logOnce("Statistics: the stored value of " + key + " is damaged or out of range; " +
                    "it reads as " + readsAs);
}

// A stored figure in 0 ... Counters::kMax; none when missing or empty, and when damaged
// (reported).
std::optional<int> readFigure(engine::SettingsStore& store, const std::string& key,
                              const char* readsAs) {
    // Fetched as text even for figures written as integers, so that a missing value, which is no
    // error, can be told from a damaged one, which is reported.
    const std::string text = store.getStringForKey(key, "");
    if (text.empty()) return std::nullopt;
    long long value = 0;
    // The range is checked while the value is still a long long, before it is narrowed to int.
    if (!engine::parseSettingsInteger(text, value) || value < 0 || value > Counters::kMax) {
        reportDamaged(key, readsAs);
        return std::nullopt;
    }
    return int(value);
}

int readCount(engine::SettingsStore& store, const std::string& key) {
    return readFigure(store, key, "zero").value_or(0);
}

// The pieces of `text` between its colons.
std::vector<std::string> colonParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1) {
        parts.push_back(text.substr(start, colon - start));
    }
    // The rest after the last colon is always added, even when empty, so "5:1:" gives three parts
    // and an empty text gives one.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

ModeStatistics read(engine::SettingsStore& store, const std::string& suffix) {
    ModeStatistics stats;
    for (const CountKey& k : kCounts) stats.*k.count = readCount(store, k.stem + suffix);
    // A best keeps "none" apart from zero, so a damaged value doesn't turn into a best time of 0
    // seconds.
    for (const BestKey& k : kBests) stats.*k.best = readFigure(store, k.stem + suffix, "none");
    for (const DealKey& k : kDeals) (stats.*k.deal).*k.count = readCount(store, k.stem + suffix);
    return stats;
}

void write(engine::SettingsStore& store, const std::string& suffix, const ModeStatistics& stats) {
    for (const CountKey& k : kCounts) {
        store.setIntegerForKey(k.stem + suffix, Counters::clamp(stats.*k.count));
    }
    for (const BestKey& k : kBests) {
        const std::optional<int>& best = stats.*k.best;
        if (best) {
            store.setIntegerForKey(k.stem + suffix, Counters::clamp(*best));
        } else {
            // The empty text has to be written rather than skipped, or a best stored earlier would
            // stay and come back at the next read, for example after reset.
            store.setStringForKey(k.stem + suffix, "");
        }
    }
    for (const DealKey& k : kDeals) {
        store.setIntegerForKey(k.stem + suffix, Counters::clamp((stats.*k.deal).*k.count));
    }
}

GameRecord readGame(engine::SettingsStore& store, const std::string& suffix) {
    const std::string key = kKeyGame + suffix;
    const std::string text = store.getStringForKey(key, "");
    if (text.empty()) return {};
    const std::vector<std::string> parts = colonParts(text);
    long long serial = 0, kind = 0, state = 0;
    // The count of parts is tested first, which makes the indexing after it valid. Kind and state
    // must lie in 0 to 2 before they are cast to their enums. One bad part discards the whole
    // record: "5:1:9" reads as a fresh game, not as game 5.
    if (parts.size() != 3 || !engine::parseSettingsInteger(parts[0], serial) ||
        !engine::parseSettingsInteger(parts[1], kind) ||
        !engine::parseSettingsInteger(parts[2], state) || serial < 0 || serial > Counters::kMax ||
        kind < 0 || kind > 2 || state < 0 || state > 2) {
        reportDamaged(key, "a fresh game");
        return {};
    }
    return {int(serial), DealKind(kind), GameRecord::State(state)};
}

// Kind and state are stored as their enum numbers, so reordering the enumerators would change the
// meaning of texts already saved.
void writeGame(engine::SettingsStore& store, const std::string& suffix, const GameRecord& game) {
    store.setStringForKey(kKeyGame + suffix, std::to_string(game.serial) + ":" +
                                                 std::to_string(int(game.kind)) + ":" +
                                                 std::to_string(int(game.state)));
}

int readSavedSerial(engine::SettingsStore& store, const std::string& suffix) {
    return readCount(store, kKeySaved + suffix);
}

void writeSavedSerial(engine::SettingsStore& store, const std::string& suffix, int serial) {
    store.setIntegerForKey(kKeySaved + suffix, Counters::clamp(serial));
}

void reset(engine::SettingsStore& store, const std::string& suffix) {
    write(store, suffix, ModeStatistics{});
    // The new record is derived from the stored one, so that one is read before it is overwritten.
    // The serial under kKeySaved is left as it is.
    writeGame(store, suffix, GameStatistics::afterReset(readGame(store, suffix)));
}

}  // namespace StatisticsStore
