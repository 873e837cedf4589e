#pragma once

#include <string>

#include "table/GameStatistics.h"

namespace engine {
class SettingsStore;
}

// The statistics in the settings store, beside the games, under keys that end with the
// mode's suffix as the mode's saved game does ("kKeyStatsWon" + "_spider"). Counts are
// INTEGER values; a best no game has set yet is the empty text. Reading never fails: a
// missing value reads as zero (or none), and a damaged or out-of-range one too, reported
// once in the log. Nothing here flushes; the caller writes what belongs together and then
// flushes once, so that it lands in one transaction.
namespace StatisticsStore {

GameStatistics::ModeStatistics read(engine::SettingsStore& store, const std::string& suffix);
void write(engine::SettingsStore& store, const std::string& suffix,
           const GameStatistics::ModeStatistics& stats);

// The game on the table, "kKeyStatsGame": "serial:kind:state" in decimal.
GameStatistics::GameRecord readGame(engine::SettingsStore& store, const std::string& suffix);
void writeGame(engine::SettingsStore& store, const std::string& suffix,
               const GameStatistics::GameRecord& game);

// The serial of the game the mode's saved game holds, "kKeyStatsSaved" (written with it).
int readSavedSerial(engine::SettingsStore& store, const std::string& suffix);
void writeSavedSerial(engine::SettingsStore& store, const std::string& suffix, int serial);

// Zeroes the mode's figures; its game in progress counts afresh from its next move.
void reset(engine::SettingsStore& store, const std::string& suffix);

}  // namespace StatisticsStore
