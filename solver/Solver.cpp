/*
 * Solves one position at a time for whichever rules are asked. Starting checks the position,
 * builds a portfolio of searches for its rules and hides that portfolio's game type behind Run.
 * Stepping by positions or by time pushes the run on in small chunks, and conclude looks at it
 * after each chunk: once it is decided or over a limit, the verdict, line and counts are copied
 * out and the run is dropped. Both ways of starting first cancel whatever went before, so no
 * result leaks from one solve into the next.
 */
#include "solver/Solver.h"

#include "solver/Portfolio.h"

namespace solver {

// Unknown shares the final return with values outside the enum.
const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Idle:
            return "idle";
        case Verdict::Searching:
            return "searching";
        case Verdict::Won:
            return "won";
        case Verdict::Lost:
            return "lost";
        case Verdict::Invalid:
            return "invalid";
        case Verdict::Unknown:
            break;
    }
    return "unknown";
}

// Joins waste and stock into one sequence, waste first, with `turned` marking the border: 3 waste
// cards and 5 stock cards give a round of 8, where indices 0 to 2 are the waste and 3 to 7 the
// stock. The waste must be pushed first for `turned` to be right.
TextbookKlondikePosition textbookOf(const KlondikePosition& k) {
    TextbookKlondikePosition t;
    t.columns = k.columns;
    for (int i = 0; i < k.waste.size; ++i) t.round.push(k.waste.at(i));
    for (int i = 0; i < k.stock.size; ++i) t.round.push(k.stock.at(i));
    t.turned = k.waste.size;
    t.home = k.home;
    return t;
}

// Lets Solver drive a portfolio of any game through one pointer. The destructor is virtual because
// runs are destroyed through this base.
struct Solver::Run {
    virtual ~Run() = default;
    virtual void step(std::uint64_t work) = 0;
    virtual bool decided() const = 0;
    virtual Outcome outcome() const = 0;
    virtual std::uint64_t nodes() const = 0;
    virtual std::size_t bytes() const = 0;
    virtual Line line() const = 0;
    virtual bool disagreed() const = 0;
    virtual bool rechecking() const = 0;
};

namespace {

template <class Game>
struct RunOf : Solver::Run {
    RunOf(typename Portfolio<Game>::Plan plan, typename Game::State start)
        : search(std::move(plan), std::move(start)) {}
    void step(std::uint64_t work) override { search.step(work); }
    bool decided() const override { return search.decided(); }
    Outcome outcome() const override { return search.outcome(); }
    std::uint64_t nodes() const override { return search.nodes(); }
    std::size_t bytes() const override { return search.bytes(); }
    // Klondike's search line has to go through expand before it is handed out; the other games'
    // lines are returned as the portfolio holds them.
    Line line() const override {
        if constexpr (std::is_same_v<Game, KlondikeGame>)
            return KlondikeGame{}.expand(search.line());
        else
            return search.line();
    }
    bool disagreed() const override { return search.disagreed(); }
    bool rechecking() const override { return search.rechecking(); }
    Portfolio<Game> search;
};

constexpr std::uint64_t kShuffle = 0x9e3779b9ULL;

// Builds the plan for games whose finders differ only in the number passed to `make`: finder 0
// gets 0, finder 1 gets kShuffle, finder 2 twice that. The prover and the plain search both get 0.
// With a first share of 1,000 a finder may expand 1,000 positions in round one, 2,000 in round two
// and 4,000 in round three.
template <class Game, class Make>
typename Portfolio<Game>::Plan restartPlan(int variants, std::uint64_t firstShare, Make make,
                                           const Limits& limits) {
    typename Portfolio<Game>::Plan plan(make(Pruning::Sound, 0), make(Pruning::Plain, 0));
    for (int k = 0; k < variants; ++k) plan.finders.push_back(make(Pruning::Fast, k * kShuffle));
    plan.firstShare = firstShare;
    // Half of the third at which conclude stops the whole run: under a 600 MB limit a finder ends
    // above 100 MB and the run above 200 MB, which leaves room for the prover.
    plan.finderBytes = limits.bytes / 6;
    plan.recheck = limits.recheck;
    return plan;
}

// Expects a position that passed fits, since std::get throws when the variant holds another game's
// position.
std::unique_ptr<Solver::Run> makeRun(Rules rules, const Position& position, const Limits& limits) {
    switch (rules) {
        case Rules::Klondike: {
            auto plan = restartPlan<KlondikeGame>(
                KlondikeGame::kRestarts, 1'000,
                [](Pruning p, std::uint64_t s) { return KlondikeGame(p, s); }, limits);
            return std::make_unique<RunOf<KlondikeGame>>(std::move(plan),
                                                         std::get<KlondikePosition>(position));
        }
        case Rules::KlondikeTextbook: {
            auto plan = restartPlan<TextbookKlondikeGame>(
                TextbookKlondikeGame::kRestarts, 1'000,
                [](Pruning p, std::uint64_t s) { return TextbookKlondikeGame(p, s); }, limits);
            return std::make_unique<RunOf<TextbookKlondikeGame>>(
                std::move(plan), textbookOf(std::get<KlondikePosition>(position)));
        }
        case Rules::Spider1:
        case Rules::Spider2:
        case Rules::Spider4: {
            const int suits = spiderSuits(rules);
            auto plan = restartPlan<SpiderGame>(
                SpiderGame::kRestarts, 2'000,
                [suits](Pruning p, std::uint64_t s) {
                    return SpiderGame(SpiderRules{suits, s}, p);
                },
                limits);
            return std::make_unique<RunOf<SpiderGame>>(std::move(plan),
                                                       std::get<SpiderPosition>(position));
        }
        case Rules::FreeCell:
        case Rules::FreeCellTextbook: {
            const FreeCellRules fc{.textbook = rules == Rules::FreeCellTextbook};
            // The finders here differ by weighing instead of by a number, so restartPlan does not
            // apply. Prover and plain search both take the first weighing.
            Portfolio<FreeCellGame>::Plan plan(
                FreeCellGame(fc, FreeCellGame::kWeighings[0], Pruning::Sound),
                FreeCellGame(fc, FreeCellGame::kWeighings[0], Pruning::Plain));
            for (const auto& w : FreeCellGame::kWeighings)
                plan.finders.emplace_back(fc, w, Pruning::Fast);
            // Best-first with each weighing first; then depth-first rounds.
            plan.bestFirst = true;
            plan.firstShare = 50'000;
            plan.finderBytes = limits.bytes / 6;
            plan.recheck = limits.recheck;
            return std::make_unique<RunOf<FreeCellGame>>(std::move(plan),
                                                         std::get<FreeCellPosition>(position));
        }
    }
    return nullptr;
}

// Tells whether the variant holds the position type that makeRun will take out for these rules.
bool fits(Rules rules, const Position& position) {
    switch (rules) {
        case Rules::Klondike:
        case Rules::KlondikeTextbook:
            return std::holds_alternative<KlondikePosition>(position);
        case Rules::Spider1:
        case Rules::Spider2:
        case Rules::Spider4:
            return std::holds_alternative<SpiderPosition>(position);
        case Rules::FreeCell:
        case Rules::FreeCellTextbook:
            return std::holds_alternative<FreeCellPosition>(position);
    }
    return false;
}

}  // namespace

// Defaulted here and not in the header because destroying or replacing the owned run needs the
// complete Run type.
Solver::Solver() = default;
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

Verdict Solver::start(Rules rules, const TableCards& table, Limits limits) {
    // Cancelled before the conversion, so that a table that can't be converted still ends the
    // previous search and clears its results.
    cancel();
    std::string error;
    const auto position = toPosition(rules, table, error);
    if (!position) {
        mError = error;
        mVerdict = Verdict::Invalid;
        return mVerdict;
    }
    return start(rules, *position, limits);
}

Verdict Solver::start(Rules rules, const Position& position, Limits limits) {
    cancel();
    // The type check comes first, so wellFormed only sees a position of the matching game. When
    // that check fails, mError is still empty from cancel and gets the general message.
    if (!fits(rules, position) || !wellFormed(rules, position, mError)) {
        if (mError.empty()) mError = "the position is not one of these rules'";
        mVerdict = Verdict::Invalid;
        return mVerdict;
    }
    mRules = rules;
    mLimits = limits;
    mRun = makeRun(rules, position, limits);
    mVerdict = Verdict::Searching;
    // The run may be decided already, as when the automatic moves alone win from the start, or a
    // limit may be zero; so the verdict returned here need not be Searching.
    conclude();
    return mVerdict;
}

// Moves a finished run's answer into the solver. The decided test comes before the limits, so an
// answer found in the very chunk that reaches a limit still counts.
void Solver::conclude() {
    if (!mRun) return;
    mPeakBytes = std::max(mPeakBytes, mRun->bytes());
    mDisagreed = mDisagreed || mRun->disagreed();
    if (mRun->decided()) {
        const Outcome o = mRun->outcome();
        // A decided run whose outcome is Unknown is one where the move checker refused a winning
        // line.
        mVerdict = o == Outcome::Won    ? Verdict::Won
                   : o == Outcome::Lost ? Verdict::Lost
                                        : Verdict::Unknown;
        if (mVerdict == Verdict::Won) mLine = mRun->line();
    } else if (mRun->nodes() >= mLimits.nodes || mSeconds >= mLimits.seconds ||
               3 * mRun->bytes() > mLimits.bytes) {
        // A third: the key set doubles as it grows and holds both arrays while it does, so
        // a search stopped here never held more than the limit.
        mVerdict = Verdict::Unknown;
        // Tells a lost verdict whose re-proof was cut short by a limit from a search that had
        // found nothing either way.
        mUnconfirmed = mRun->rechecking();
    } else {
        return;
    }
    // Read before the reset, because nodes() falls back to mNodes once the run is gone.
    mNodes = mRun->nodes();
    mRun.reset();  // only the answer is kept
}

Verdict Solver::step(std::uint64_t nodes) {
    using Clock = std::chrono::steady_clock;
    // Counted from nodes() and not from the work requested, since a step may expand fewer
    // positions than it is asked to.
    const std::uint64_t stop = this->nodes() + nodes;
    while (mVerdict == Verdict::Searching && this->nodes() < stop) {
        const auto began = Clock::now();
        // Stops at the nearer of this call's target and the overall limit: at 800 positions, with
        // a target of 1,000 and a limit of 900, 100 are left. The inner min keeps the unsigned
        // subtraction from wrapping.
        const std::uint64_t left = std::min(stop, mLimits.nodes) - std::min(stop, this->nodes());
        mRun->step(std::min<std::uint64_t>(left ? left : 1, 256));
        // Only time spent searching counts towards the limit, not the caller's time between calls.
        mSeconds += std::chrono::duration<double>(Clock::now() - began).count();
        conclude();
    }
    return mVerdict;
}

// Runs at least one chunk even for a zero slice, and can overrun the slice by the length of its
// last chunk.
Verdict Solver::advance(std::chrono::microseconds slice) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto until = began + slice;
    // Positions per clock check: a 4-suit Spider position can take tens of microseconds,
    // and reading the clock costs far less than one.
    constexpr std::uint64_t kChunk = 8;
    while (mVerdict == Verdict::Searching) {
        const auto before = Clock::now();
        // A full chunk gives the prover 4 positions and the finder 4 while a finder is running.
        // Near the limit the chunk shrinks: at 995 of 1,000 it is 5.
        mRun->step(std::min<std::uint64_t>(kChunk,
                                           mLimits.nodes - std::min(mLimits.nodes, mRun->nodes())));
        const auto now = Clock::now();
        mSeconds += std::chrono::duration<double>(now - before).count();
        conclude();
        if (now >= until) break;
    }
    return mVerdict;
}

// Blocks until there is an answer or a limit is reached; returns at once when no search is under
// way.
Verdict Solver::finish() {
    while (mVerdict == Verdict::Searching) step(1u << 16);
    return mVerdict;
}

std::uint64_t Solver::nodes() const { return mRun ? mRun->nodes() : mNodes; }

std::size_t Solver::bytes() const { return mRun ? mRun->bytes() : 0; }

// Stays 0 until a win is concluded, as only then is mLine filled.
std::size_t Solver::lineLength() const {
    return std::visit([](const auto& moves) { return moves.size(); }, mLine);
}

// Clears results but leaves mRules and mLimits, which start overwrites once it accepts a position.
void Solver::cancel() {
    mRun.reset();
    mVerdict = Verdict::Idle;
    mLine = Line{};
    mError.clear();
    mNodes = 0;
    mSeconds = 0;
    mPeakBytes = 0;
    mDisagreed = false;
    mUnconfirmed = false;
}

}  // namespace solver
