/*
 * Replays short game histories through the counting functions and compares the figures they leave
 * behind. A GameRecord made by nextGame travels with a ModeStatistics through countMove, countWin
 * and countReplaced, and the record's state decides whether a call still changes anything, so the
 * order of calls is what matters. The table-driven test feeds event lists through play, while the
 * other tests call the functions directly for limits, restored records, serials, resets and the
 * win percentage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/Counters.h"
#include "table/GameStatistics.h"

namespace {

using namespace GameStatistics;
using State = GameRecord::State;

// One event in a game's life, as the frame reports it.
enum class Event { Move, Win, Replace, NextRandom, NextWinning };

struct Case {
    const char* name;
    std::vector<Event> events;
    // Written as {}, this expects default figures: nothing counted and no best set.
    ModeStatistics expected;
};

// Starts with a game from a winning deal, so what the first game counts goes to winningDeal until
// a NextRandom event swaps the record.
ModeStatistics play(const std::vector<Event>& events) {
    ModeStatistics stats;
    GameRecord game = nextGame({}, DealKind::Winning);
    int n = 0;
    for (Event e : events) {
        // Numbers every event from 1, not just the wins. A win at event 2 therefore passes 98
        // seconds, 20 points and 48 moves, and one at event 5 passes 95, 50 and 45.
        ++n;
        switch (e) {
            case Event::Move:
                countMove(stats, game);
                break;
            case Event::Win:
                // Each win a little better than the one before, so the bests show which
                // win set them.
                countWin(stats, game, {100 - n, 10 * n, 50 - n});
                break;
            case Event::Replace:
                // Keeps the settled record in use, so later events in the list hit a game that is
                // already over.
                countReplaced(stats, game);
                break;
            case Event::NextRandom:
                // The old game is settled before its record is overwritten; the other way round, a
                // loss would never be counted.
                countReplaced(stats, game);
                game = nextGame(game, DealKind::Random);
                break;
            case Event::NextWinning:
                countReplaced(stats, game);
                game = nextGame(game, DealKind::Winning);
                break;
        }
    }
    return stats;
}

// Leaves the three bests at their defaults, so a case without a win also checks that no best was
// set. In each DealCounts the first number is games played and the second games won.
ModeStatistics figures(int played, int won, int lost, int streak, int bestStreak,
                       DealCounts winning, DealCounts random) {
    ModeStatistics s;
    s.played = played;
    s.won = won;
    s.lost = lost;
    s.streak = streak;
    s.bestStreak = bestStreak;
    s.winningDeal = winning;
    s.randomDeal = random;
    return s;
}

TEST(GameStatistics, CountsWhatEachEventSequenceMeans) {
    using E = Event;
    ModeStatistics oneWin = figures(1, 1, 0, 1, 1, {1, 1}, {0, 0});
    oneWin.bestSeconds = 98;
    oneWin.bestScore = 20;
    oneWin.fewestMoves = 48;
    ModeStatistics winThenLoss = figures(2, 1, 1, 0, 1, {1, 1}, {1, 0});
    winThenLoss.bestSeconds = 98;
    winThenLoss.bestScore = 20;
    winThenLoss.fewestMoves = 48;
    // Wins at events 2 and 5: the second is faster, scores more and takes fewer moves.
    ModeStatistics twoWins = figures(2, 2, 0, 2, 2, {2, 2}, {0, 0});
    twoWins.bestSeconds = 95;
    twoWins.bestScore = 50;
    twoWins.fewestMoves = 45;
    // One winning deal won, one random deal won at event 5, then two random deals lost: 4 played,
    // 2 won, 2 lost. The game created by the last event is never moved in, so it is not among the
    // three random ones.
    ModeStatistics streakBroken = figures(4, 2, 2, 0, 2, {1, 1}, {3, 1});
    streakBroken.bestSeconds = 95;
    streakBroken.bestScore = 50;
    streakBroken.fewestMoves = 45;

    const Case cases[] = {
        {"a deal left untouched", {}, {}},
        {"a deal replaced before any move", {E::NextRandom, E::NextWinning}, {}},
        {"the first move counts the game once",
         {E::Move, E::Move, E::Move},
         figures(1, 0, 0, 0, 0, {1, 0}, {0, 0})},
        {"replaced after a move: lost",
         {E::Move, E::NextRandom},
         figures(1, 0, 1, 0, 0, {1, 0}, {0, 0})},
        {"a won game wins once", {E::Move, E::Win, E::Move, E::Win}, oneWin},
        {"a won game replaced is no loss",
         {E::Move, E::Win, E::NextWinning, E::Move, E::Win},
         twoWins},
        {"a loss after a win ends the streak",
         {E::Move, E::Win, E::NextRandom, E::Move, E::NextRandom},
         winThenLoss},
        {"the best streak outlives the current one",
         {E::Move, E::Win, E::NextRandom, E::Move, E::Win, E::NextRandom, E::Move, E::NextRandom,
          E::Move, E::NextRandom},
         streakBroken},
        {"a loss is counted once",
         {E::Move, E::Replace, E::Replace, E::Win},
         figures(1, 0, 1, 0, 0, {1, 0}, {0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModeStatistics got = play(c.events);
        EXPECT_EQ(got.played, c.expected.played);
        EXPECT_EQ(got.won, c.expected.won);
        EXPECT_EQ(got.lost, c.expected.lost);
        EXPECT_EQ(got.streak, c.expected.streak);
        EXPECT_EQ(got.bestStreak, c.expected.bestStreak);
        EXPECT_EQ(got.bestSeconds, c.expected.bestSeconds);
        EXPECT_EQ(got.bestScore, c.expected.bestScore);
        EXPECT_EQ(got.fewestMoves, c.expected.fewestMoves);
        EXPECT_EQ(got.winningDeal, c.expected.winningDeal);
        EXPECT_EQ(got.randomDeal, c.expected.randomDeal);
    }
}

TEST(GameStatistics, AWinOfAnUncountedGameCountsItAsPlayed) {
    // A finished table read back from the store is won at once, without a move.
    ModeStatistics stats;
    GameRecord game = nextGame({}, DealKind::Random);
    // The three figures are seconds, score and moves. The true result says that this call changed
    // the counts.
    EXPECT_TRUE(countWin(stats, game, {0, 0, 0}));
    EXPECT_EQ(stats.played, 1);
    EXPECT_EQ(stats.won, 1);
    EXPECT_EQ(stats.randomDeal, (DealCounts{1, 1}));
    // A best of zero seconds is a best, not "none".
    EXPECT_EQ(stats.bestSeconds, 0);
}

TEST(GameStatistics, CountsStopAtTheTop) {
    ModeStatistics stats;
    // One more win would raise all four of these, so each must stay at the limit instead of
    // passing it.
    stats.played = stats.won = stats.streak = stats.bestStreak = Counters::kMax;
    stats.winningDeal = {Counters::kMax, Counters::kMax};
    GameRecord game = nextGame({}, DealKind::Winning);
    // The win's own figures are limited too: five seconds over the maximum is stored as the
    // maximum, and a score of -3 as 0.
    countWin(stats, game, {Counters::kMax + 5, -3, 12});
    EXPECT_EQ(stats.played, Counters::kMax);
    EXPECT_EQ(stats.won, Counters::kMax);
    EXPECT_EQ(stats.bestStreak, Counters::kMax);
    EXPECT_EQ(stats.winningDeal, (DealCounts{Counters::kMax, Counters::kMax}));
    EXPECT_EQ(stats.bestSeconds, Counters::kMax);
    EXPECT_EQ(stats.bestScore, 0);
}

TEST(GameStatistics, AGameOfUnknownOriginCountsOnlyInTheTotals) {
    ModeStatistics stats;
    // A default record names neither kind of deal, so the two splits need not add up to the total
    // played.
    GameRecord game;  // read from a store kept before statistics existed
    countMove(stats, game);
    countWin(stats, game, {1, 2, 3});
    EXPECT_EQ(stats.played, 1);
    EXPECT_EQ(stats.won, 1);
    EXPECT_EQ(stats.winningDeal, DealCounts{});
    EXPECT_EQ(stats.randomDeal, DealCounts{});
}

TEST(GameStatistics, ASavedGameTheCountsSettledCountsNothingMore) {
    const GameRecord played{7, DealKind::Random, State::Played};
    // The second argument is compared with the record's serial: on a match the record comes back
    // unchanged.
    EXPECT_EQ(restoredGame(played, 7), played);
    // The game was replaced (and counted lost) after the saved one, which then came back.
    const GameRecord settled = restoredGame(played, 6);
    EXPECT_EQ(settled.state, State::Over);
    EXPECT_EQ(settled.serial, 6);
    ModeStatistics stats;
    GameRecord game = settled;
    // A false result means the record was already over and the figures were left alone.
    EXPECT_FALSE(countMove(stats, game));
    EXPECT_FALSE(countWin(stats, game, {1, 1, 1}));
    EXPECT_FALSE(countReplaced(stats, game));
    EXPECT_EQ(stats, ModeStatistics{});
}

TEST(GameStatistics, EveryNewGameHasANewSerial) {
    // An empty record leads to serial 1. The successor of the largest serial is 1 again, so the
    // number neither overflows nor sticks.
    EXPECT_EQ(nextGame({}, DealKind::Random).serial, 1);
    EXPECT_EQ(nextGame({41, DealKind::Random, State::Over}, DealKind::Winning),
              (GameRecord{42, DealKind::Winning, State::Fresh}));
    EXPECT_EQ(nextGame({Counters::kMax, DealKind::Random, State::Over}, DealKind::Random).serial,
              1);
}

TEST(GameStatistics, AfterAResetAGameInProgressCountsAfresh) {
    // A game already counted goes back to Fresh so that its next move counts it in the emptied
    // figures; a finished one stays Over and cannot be counted again.
    EXPECT_EQ(afterReset({3, DealKind::Random, State::Played}).state, State::Fresh);
    EXPECT_EQ(afterReset({3, DealKind::Random, State::Over}).state, State::Over);
    EXPECT_EQ(afterReset({3, DealKind::Winning, State::Fresh}).state, State::Fresh);
}

TEST(GameStatistics, WinPercentRoundsDown) {
    // No games played gives 0 instead of a division by zero. 199 of 200 is 99.5 and shows 99, so
    // rounding never turns a single loss into 100.
    EXPECT_EQ(winPercent(0, 0), 0);
    EXPECT_EQ(winPercent(1, 3), 33);
    EXPECT_EQ(winPercent(2, 3), 66);
    EXPECT_EQ(winPercent(199, 200), 99);
    EXPECT_EQ(winPercent(Counters::kMax, Counters::kMax), 100);
    EXPECT_EQ(winPercent(5, 2), 100);  // damaged figures never show more than all
}

}  // namespace
