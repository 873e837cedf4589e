#pragma once

#include <optional>

// What the collection counts for each mode, and the rules that count it. Pure values: the
// frame (KVGameScene) applies the rules as its games are dealt, moved, won and replaced,
// and table/StatisticsStore reads and writes the results.
namespace GameStatistics {

// How a game began: by "Random Deal" or by "Winning Deal" (a game read from a store kept
// before statistics existed began no one knows how).
enum class DealKind { Unknown = 0, Random = 1, Winning = 2 };

struct DealCounts {
    int played = 0;
    int won = 0;
    bool operator==(const DealCounts&) const = default;
};

// One mode's figures. Every count stays within 0 ... Counters::kMax. The bests are those
// of won games and are empty until a game is won.
struct ModeStatistics {
    int played = 0;
    int won = 0;
    int lost = 0;
    int streak = 0;  // wins in a row, up to the latest game decided
    int bestStreak = 0;
    std::optional<int> bestSeconds;  // fewest seconds
    std::optional<int> bestScore;    // highest score
    std::optional<int> fewestMoves;
    DealCounts winningDeal;
    DealCounts randomDeal;
    bool operator==(const ModeStatistics&) const = default;
};

// The game on the table as the counts know it. `serial` tells one game of the mode from
// the next, so that a saved game the counts have already settled (replaced, then the
// program ended before the new one was saved) is never counted twice.
struct GameRecord {
    enum class State {
        Fresh = 0,   // no move yet: counts for nothing
        Played = 1,  // counted as played; a win or a replacement decides it
        Over = 2,    // decided (won), or already settled: counts nothing more
    };
    int serial = 0;
    DealKind kind = DealKind::Unknown;
    State state = State::Fresh;
    bool operator==(const GameRecord&) const = default;
};

// The counters of a won game.
struct Result {
    int seconds = 0;
    int score = 0;
    int moves = 0;
};

// Each rule answers whether a figure changed (the caller then writes them).

// A move was made: a fresh game counts as played.
bool countMove(ModeStatistics& stats, GameRecord& game);
// The game was won: counted once, whatever follows (a win of a game counted as played
// only now, which a restored finished table allows, is played as well).
bool countWin(ModeStatistics& stats, GameRecord& game, Result result);
// The player replaced the game with a new deal: a played, undecided game is lost and ends
// the current streak.
bool countReplaced(ModeStatistics& stats, GameRecord& game);
// The record of the next game of the mode, begun by `kind`.
GameRecord nextGame(const GameRecord& previous, DealKind kind);
// A game read back from the store is the one `record` describes only when `savedSerial`
// names it; otherwise the counts settled it already and it counts nothing more.
GameRecord restoredGame(const GameRecord& record, int savedSerial);
// After the figures are zeroed, a game in progress that was counted is counted afresh from
// its next move, so that wins and losses never outnumber the games played.
GameRecord afterReset(const GameRecord& game);

// "won / played" in whole percent, rounded down; 0 with nothing played.
int winPercent(int won, int played);

}  // namespace GameStatistics
