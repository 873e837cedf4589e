#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "solver/KlondikeTextbook.h"
#include "solver/Search.h"
#include "solver/Table.h"

namespace solver {

// A winning line in the moves of the rules searched. Klondike's waste plays are expanded
// into the stock taps a player makes.
using Line = std::variant<std::vector<KlondikeMove>, std::vector<SpiderMove>,
                          std::vector<FreeCellMove>, std::vector<TextbookKlondikeMove>>;

enum class Verdict {
    Idle,       // nothing started, or cancelled
    Searching,  // started, not decided yet: call advance() again
    Won,        // a winning line exists; line() holds one, checked move by move
    Lost,       // proven: no line wins
    Unknown,    // the budget ran out first
    Invalid,    // the table is not a position of the rules; error() says why
};

const char* verdictName(Verdict verdict);

struct Limits {
    std::uint64_t nodes = 2'000'000;  // positions expanded, all searches together
    double seconds = 60;              // time spent inside advance() and step()
    std::size_t bytes = 32u << 20;    // memory the searches may hold, growth included
    // Every "lost" of the sound search is re-proven by the plain one (transposition table
    // only) within what is left of the budget, or the answer is "unknown".
    bool recheck = true;
};

// A search on one position, advanced by the caller in bounded slices, so that a game scene
// can run it beside play on one thread: start(), then advance() once a frame until the
// verdict is no longer Searching; cancel() (or a new start()) frees its memory.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    // Starts searching the table; Invalid (with error()) when it is not a position of the
    // rules, and then nothing runs.
    Verdict start(Rules rules, const TableCards& table, Limits limits = {});
    Verdict start(Rules rules, const Position& position, Limits limits = {});

    // Works for about `slice` of wall time at most (the check comes every few hundred
    // microseconds of work), then returns the verdict.
    Verdict advance(std::chrono::microseconds slice);
    // Works until `nodes` more positions are expanded, or the search ends.
    Verdict step(std::uint64_t nodes);
    // Works until the verdict is decided or the budget is spent.
    Verdict finish();

    Verdict verdict() const { return mVerdict; }
    // The winning line, once the verdict is Won.
    const Line& line() const { return mLine; }
    std::size_t lineLength() const;
    const std::string& error() const { return mError; }
    std::uint64_t nodes() const;
    double seconds() const { return mSeconds; }
    // Memory the running searches hold now; the most they held is peakBytes().
    std::size_t bytes() const;
    std::size_t peakBytes() const { return mPeakBytes; }
    // The plain re-proof found a win where the sound search had said lost.
    bool disagreed() const { return mDisagreed; }
    // The sound search said lost but the budget ended before the plain re-proof did.
    bool unconfirmed() const { return mUnconfirmed; }

    // Ends the search and frees its memory; the verdict becomes Idle.
    void cancel();

    struct Run;  // the search of one rule set

private:
    void conclude();
    std::unique_ptr<Run> mRun;
    Rules mRules = Rules::Klondike;
    Limits mLimits;
    Verdict mVerdict = Verdict::Idle;
    Line mLine;
    std::string mError;
    std::uint64_t mNodes = 0;
    double mSeconds = 0;
    std::size_t mPeakBytes = 0;
    bool mDisagreed = false;
    bool mUnconfirmed = false;
};

// Textbook Klondike on a position of the game's Klondike: the same cards, the waste's
// cards the first of the round.
TextbookKlondikePosition textbookOf(const KlondikePosition& position);

}  // namespace solver
