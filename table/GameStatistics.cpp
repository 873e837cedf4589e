/*
 * The counting rules move a game record forward from Fresh through Played to Over and change the
 * mode's figures on the way. The state is the guard: a rule called in a state it does not cover
 * returns false and leaves both arguments as they were, so a repeated call counts nothing twice.
 * Counts go up through a capped add, and the other functions build records or figures without
 * touching the statistics.
 */
#include "table/GameStatistics.h"

#include <algorithm>

#include "table/Counters.h"

namespace GameStatistics {

namespace {

void bump(int& count) { count = Counters::add(count, 1); }

// Null for an Unknown deal, which then counts in the mode's totals alone.
DealCounts* countsOf(ModeStatistics& stats, DealKind kind) {
    switch (kind) {
        case DealKind::Random:
            return &stats.randomDeal;
        case DealKind::Winning:
            return &stats.winningDeal;
        case DealKind::Unknown:
            break;
    }
    return nullptr;
}

// The value is clamped before it is compared, so a negative time competes as 0. An empty best
// takes the first value; a tie changes nothing.
void keepBest(std::optional<int>& best, int value, bool lowerIsBetter) {
    const int v = Counters::clamp(value);
    if (!best || (lowerIsBetter ? v < *best : v > *best)) best = v;
}

}  // namespace

bool countMove(ModeStatistics& stats, GameRecord& game) {
    if (game.state != GameRecord::State::Fresh) return false;
    game.state = GameRecord::State::Played;
    bump(stats.played);
    if (DealCounts* deal = countsOf(stats, game.kind)) bump(deal->played);
    return true;
}

bool countWin(ModeStatistics& stats, GameRecord& game, Result result) {
    if (game.state == GameRecord::State::Over) return false;
    // Does nothing for a game already Played; a Fresh one is counted as played here, before Over
    // would block it.
    countMove(stats, game);
    game.state = GameRecord::State::Over;
    bump(stats.won);
    if (DealCounts* deal = countsOf(stats, game.kind)) bump(deal->won);
    bump(stats.streak);
    stats.bestStreak = std::max(stats.bestStreak, stats.streak);
    keepBest(stats.bestSeconds, result.seconds, true);
    keepBest(stats.bestScore, result.score, false);
    keepBest(stats.fewestMoves, result.moves, true);
    return true;
}

bool countReplaced(ModeStatistics& stats, GameRecord& game) {
    // A Fresh game costs neither a loss nor the streak.
    if (game.state != GameRecord::State::Played) return false;
    game.state = GameRecord::State::Over;
    bump(stats.lost);
    stats.streak = 0;
    return true;
}

GameRecord nextGame(const GameRecord& previous, DealKind kind) {
    // The serial only has to differ from the previous game's; it wraps long before an int.
    const int serial =
        previous.serial >= Counters::kMax || previous.serial < 0 ? 1 : previous.serial + 1;
    return {serial, kind, GameRecord::State::Fresh};
}

GameRecord restoredGame(const GameRecord& record, int savedSerial) {
    if (record.serial == savedSerial) return record;
    return {savedSerial, DealKind::Unknown, GameRecord::State::Over};
}

GameRecord afterReset(const GameRecord& game) {
    GameRecord out = game;
    if (out.state == GameRecord::State::Played) out.state = GameRecord::State::Fresh;
    return out;
}

int winPercent(int won, int played) {
    if (played <= 0) return 0;
    // Formed as long long because 100 times kMax exceeds an int. 2 won of 3 gives 66.
    return int(std::clamp<long long>(100LL * std::max(won, 0) / played, 0, 100));
}

}  // namespace GameStatistics
