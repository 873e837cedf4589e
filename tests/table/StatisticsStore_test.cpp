/*
 * Checks how StatisticsStore keeps figures and the current game's record in a settings store,
 * under keys that end in the mode's suffix. The tests write through it, or put raw values under
 * its keys, then read back and compare whole structs. The fixture catches log lines at the same
 * time, because the contract has two halves: a missing value reads as zero in silence, while a
 * damaged one reads as zero or none and is reported once. Since that once-only memory outlives a
 * test, it is reset around each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "table/Counters.h"
#include "table/StatisticsStore.h"

namespace {

using namespace GameStatistics;

class StatisticsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this a key already reported by an earlier test would stay silent here and the
        // counts would fall short.
        engine::resetLogOnce();
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
        // destroyed.
        engine::setLogSink({});
        engine::resetLogOnce();
    }
    // The space after the key keeps a short key from matching a longer one that starts with it:
    // "kKeyStatsWon " is not found in a line about kKeyStatsWonFreecell.
    int linesNaming(const std::string& key) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(key + " ") != std::string::npos;
        return n;
    }

    engine::MemorySettingsStore store;
    std::vector<std::string> lines;
};

// The two deals add up to the totals: 8 + 4 games played make 12, and 6 + 1 won make 7.
ModeStatistics sample() {
    ModeStatistics s;
    s.played = 12;
    s.won = 7;
    s.lost = 4;
    s.streak = 2;
    s.bestStreak = 5;
    // Zero is a real best here and has to survive the round trip, as does Counters::kMax below,
    // the highest value accepted; one more is treated as damage in a later test.
    s.bestSeconds = 0;
    s.bestScore = 640;
    s.fewestMoves = Counters::kMax;
    s.winningDeal = {8, 6};
    s.randomDeal = {4, 1};
    return s;
}

TEST_F(StatisticsStoreTest, FiguresReadBackAsWrittenPerMode) {
    StatisticsStore::write(store, "_spider", sample());
    EXPECT_EQ(StatisticsStore::read(store, "_spider"), sample());
    // Another mode's keys are its own; Basic Mode's carry no suffix.
    EXPECT_EQ(StatisticsStore::read(store, ""), ModeStatistics{});
    EXPECT_EQ(store.getIntegerForKey("kKeyStatsWon_spider"), 7);
    EXPECT_EQ(store.getIntegerForKey("kKeyStatsRandomPlayed_spider"), 4);
    // Covers the edge values too: neither the 0 nor the kMax in the sample may be reported as
    // damaged.
    EXPECT_TRUE(lines.empty());
}

TEST_F(StatisticsStoreTest, AStoreKeptBeforeStatisticsReadsAsZerosWithoutComplaint) {
    // Puts values in the store but none under a statistics key, so every read below meets a
    // missing key.
    store.setBoolForKey("kKeyPlaying", true);
    store.setStringForKey("kKeyGoals", "1,2###");
    EXPECT_EQ(StatisticsStore::read(store, ""), ModeStatistics{});
    EXPECT_EQ(StatisticsStore::readGame(store, ""), GameRecord{});
    EXPECT_EQ(StatisticsStore::readSavedSerial(store, ""), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(StatisticsStoreTest, ADamagedValueReadsAsZeroOrNoneAndIsReportedOnce) {
    struct Case {
        const char* what;
        const char* key;
        std::function<void(engine::SettingsStore&)> damage;
        std::function<bool(const ModeStatistics&)> readsAs;
    };
    const Case cases[] = {
        {"text in a count", "kKeyStatsWonFreecell",
         [](auto& s) { s.setStringForKey("kKeyStatsWonFreecell", "seven"); },
         [](const ModeStatistics& m) { return m.won == 0; }},
        {"a negative count", "kKeyStatsPlayedFreecell",
         [](auto& s) { s.setIntegerForKey("kKeyStatsPlayedFreecell", -4); },
         [](const ModeStatistics& m) { return m.played == 0; }},
        {"a count above the top", "kKeyStatsLostFreecell",
         [](auto& s) { s.setIntegerForKey("kKeyStatsLostFreecell", Counters::kMax + 1); },
         [](const ModeStatistics& m) { return m.lost == 0; }},
        {"a count beyond an int", "kKeyStatsStreakFreecell",
         [](auto& s) { s.setStringForKey("kKeyStatsStreakFreecell", "99999999999999999999"); },
         [](const ModeStatistics& m) { return m.streak == 0; }},
        {"a number with a tail", "kKeyStatsBestTimeFreecell",
         [](auto& s) { s.setStringForKey("kKeyStatsBestTimeFreecell", "12s"); },
         [](const ModeStatistics& m) { return !m.bestSeconds; }},
        {"a negative best", "kKeyStatsBestScoreFreecell",
         [](auto& s) { s.setIntegerForKey("kKeyStatsBestScoreFreecell", -1); },
         [](const ModeStatistics& m) { return !m.bestScore; }},
        {"a deal count", "kKeyStatsWinningWonFreecell",
         [](auto& s) { s.setStringForKey("kKeyStatsWinningWonFreecell", "1e3"); },
         [](const ModeStatistics& m) { return m.winningDeal.won == 0; }},
    };
    // The log is not reset between cases, so each case must damage a key of its own; with a shared
    // key the earlier report would satisfy the count by itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the full sample again also repairs what the previous case damaged.
        StatisticsStore::write(store, "Freecell", sample());
        c.damage(store);
        const ModeStatistics got = StatisticsStore::read(store, "Freecell");
        EXPECT_TRUE(c.readsAs(got));
        StatisticsStore::read(store, "Freecell");  // read again: no second report
        EXPECT_EQ(linesNaming(c.key), 1);
        // The other figures are untouched.
        EXPECT_EQ(got.randomDeal, sample().randomDeal);
    }
}

TEST_F(StatisticsStoreTest, TheGameRecordReadsBackOrAsAFreshGame) {
    const GameRecord game{41, DealKind::Random, GameRecord::State::Played};
    StatisticsStore::writeGame(store, "_spider4", game);
    EXPECT_EQ(store.getStringForKey("kKeyStatsGame_spider4"), "41:1:1");
    EXPECT_EQ(StatisticsStore::readGame(store, "_spider4"), game);
    // One bad part discards the whole record: "41:3:1" does not keep its 41. The list covers too
    // few and too many parts, a kind and a state out of range, a negative number, text and empty
    // parts.
    for (const char* damaged : {"41:1", "41:1:1:1", "41:3:1", "41:1:3", "-2:1:1", "x:1:1", ":::"}) {
        SCOPED_TRACE(damaged);
        // All these cases damage the same key, so the once-only memory and the caught lines are
        // cleared each time; otherwise the second case would log nothing.
        engine::resetLogOnce();
        lines.clear();
        store.setStringForKey("kKeyStatsGame_spider4", damaged);
        EXPECT_EQ(StatisticsStore::readGame(store, "_spider4"), GameRecord{});
        EXPECT_EQ(linesNaming("kKeyStatsGame_spider4"), 1);
    }
}

TEST_F(StatisticsStoreTest, ResetZeroesTheFiguresAndCountsAGameInProgressAfresh) {
    StatisticsStore::write(store, "", sample());
    StatisticsStore::writeGame(store, "", {9, DealKind::Winning, GameRecord::State::Played});
    StatisticsStore::reset(store, "");
    EXPECT_EQ(StatisticsStore::read(store, ""), ModeStatistics{});
    // The number 9 and the kind of deal survive the reset; only the state goes back from Played to
    // Fresh.
    EXPECT_EQ(StatisticsStore::readGame(store, ""),
              (GameRecord{9, DealKind::Winning, GameRecord::State::Fresh}));
    // "None" is stored as such, not as a value that reads as damaged.
    EXPECT_TRUE(lines.empty());
}

}  // namespace
