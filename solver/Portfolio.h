#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "solver/Search.h"

namespace solver {

// One position searched three ways at once, in slices of work:
//   finders - fast searches (automatic moves and pruning that find wins quickly) in turn,
//             each within its share of positions; their "lost" only ends that finder;
//   prover  - the sound search: exhausted, it proves the position lost for the rules;
//   plain   - once the prover says lost (and `recheck` is set), the plain search with the
//             transposition table alone must say so too, or the answer is unknown.
// Finders and prover share each slice half and half, so restarts never starve the proof.
template <class Game>
class Portfolio {
public:
    using State = typename Game::State;
    using Move = typename Game::Move;

    struct Plan {
        Plan(Game proverGame, Game plainGame) : prover(proverGame), plain(plainGame) {}
        std::vector<Game> finders;            // tried in turn, round after round
        bool bestFirst = false;               // finders search best-first (else depth-first)
        std::uint64_t firstShare = 2'000;     // the first round's positions per finder; each
                                              // later round doubles it
        std::uint64_t maxShare = kNoCap;      // and no finder gets more than this
        int rounds = 1'000;                   // rounds of finders before the prover works alone
        std::size_t finderBytes = 16u << 20;  // a finder holding more is ended
        Game prover;
        Game plain;
        bool recheck = true;
    };

    Portfolio(Plan plan, State start) : mPlan(std::move(plan)), mStart(std::move(start)) {
        mProver.emplace(mPlan.prover, mStart);
        settleProver();
        if (!mPlan.finders.empty()) nextFinder();
    }

    // Expands at most `work` more positions over the searches still running.
    void step(std::uint64_t work) {
        if (decided()) return;
        if (mPlain) {
            const std::uint64_t before = mPlain->nodes();
            mPlain->step(work);
            mNodes += mPlain->nodes() - before;
            const Outcome plain = mPlain->outcome();
            if (plain == Outcome::Won) {
                // The prover's rules lost a line: its "lost" was wrong.
                mDisagreed = true;
                if (replayWins(mPlan.plain, mStart, mPlain->line()))
                    decide(Outcome::Won, mPlain->line());
                else
                    fail();
            } else if (plain == Outcome::Lost) {
                decide(Outcome::Lost, {});
            }
            return;
        }
        const bool finding = mFinder != nullptr;
        const std::uint64_t forProver = finding ? (work + 1) / 2 : work;
        if (finding) stepFinder(work - forProver);
        if (decided()) return;
        const std::uint64_t before = mProver->nodes();
        mProver->step(forProver);
        mNodes += mProver->nodes() - before;
        settleProver();
    }

    bool decided() const { return mOutcome != Outcome::Unknown || mFailed; }
    Outcome outcome() const { return mOutcome; }
    const std::vector<Move>& line() const { return mLine; }
    std::uint64_t nodes() const { return mNodes; }
    // The prover said lost and the plain search is re-proving it.
    bool rechecking() const { return mPlain.has_value(); }
    // The plain search found a win where the prover had said lost.
    bool disagreed() const { return mDisagreed; }
    std::size_t bytes() const {
        std::size_t b = mProver ? mProver->bytes() : 0;
        if (mPlain) b += mPlain->bytes();
        if (mFinder) b += mFinder->bytes();
        return b;
    }

private:
    // A finder, whichever search it is.
    struct Finder {
        virtual ~Finder() = default;
        virtual void step(std::uint64_t work) = 0;
        virtual bool finished() const = 0;
        virtual Outcome outcome() const = 0;
        virtual std::uint64_t nodes() const = 0;
        virtual const std::vector<Move>& line() const = 0;
        virtual std::size_t bytes() const = 0;
    };
    template <class Search>
    struct FinderOf : Finder {
        template <class... A>
        explicit FinderOf(A&&... a) : search(std::forward<A>(a)...) {}
        void step(std::uint64_t work) override { search.step(work); }
        bool finished() const override { return search.finished(); }
        Outcome outcome() const override { return search.outcome(); }
        std::uint64_t nodes() const override { return search.nodes(); }
        const std::vector<Move>& line() const override { return search.line(); }
        std::size_t bytes() const override { return search.bytes(); }
        Search search;
    };

    void nextFinder() {
        mFinder.reset();
        const std::size_t n = mPlan.finders.size();
        // A round in which every finder ran out of moves would only repeat itself.
        if (mNext % n == 0 && mNext > 0 && mExhaustedThisRound == n) return;
        if (mNext % n == 0) mExhaustedThisRound = 0;
        const std::size_t round = mNext / n;
        if (round >= static_cast<std::size_t>(mPlan.rounds)) return;
        const Game& game = mPlan.finders[mNext % n];
        std::uint64_t share = mPlan.firstShare << std::min<std::size_t>(round, 40);
        share = std::min(share, mPlan.maxShare);
        ++mNext;
        if (mPlan.bestFirst && round == 0)
            mFinder = std::make_unique<FinderOf<BestFirst<Game>>>(game, mStart, share);
        else
            mFinder = std::make_unique<FinderOf<DepthFirst<Game>>>(game, mStart, share);
    }

    void stepFinder(std::uint64_t work) {
        const std::uint64_t before = mFinder->nodes();
        mFinder->step(work);
        mNodes += mFinder->nodes() - before;
        if (!mFinder->finished() && mFinder->bytes() <= mPlan.finderBytes) return;
        if (mFinder->outcome() == Outcome::Won) {
            // Every line is replayed through the rules' own move checker; one it refuses
            // would be a fault of that finder, never a win.
            if (replayWins(mPlan.plain, mStart, mFinder->line())) {
                decide(Outcome::Won, mFinder->line());
                return;
            }
        } else if (mFinder->outcome() == Outcome::Lost) {
            ++mExhaustedThisRound;
        }
        nextFinder();
    }

    void settleProver() {
        if (mProver->outcome() == Outcome::Won) {
            if (replayWins(mPlan.plain, mStart, mProver->line()))
                decide(Outcome::Won, mProver->line());
            else
                fail();
        } else if (mProver->outcome() == Outcome::Lost) {
            mProver.reset();
            mFinder.reset();
            if (mPlan.recheck)
                mPlain.emplace(mPlan.plain, mStart);
            else
                decide(Outcome::Lost, {});
            if (mPlain && mPlain->outcome() == Outcome::Lost) decide(Outcome::Lost, {});
        }
    }

    void fail() {
        decide(Outcome::Unknown, {});
        mFailed = true;
    }

    void decide(Outcome outcome, std::vector<Move> line) {
        mOutcome = outcome;
        mLine = std::move(line);
        // A decided search keeps nothing but its answer.
        mProver.reset();
        mPlain.reset();
        mFinder.reset();
    }

    Plan mPlan;
    State mStart;
    std::optional<DepthFirst<Game>> mProver;
    std::optional<DepthFirst<Game>> mPlain;
    std::unique_ptr<Finder> mFinder;
    std::size_t mNext = 0;
    std::size_t mExhaustedThisRound = 0;
    std::uint64_t mNodes = 0;
    Outcome mOutcome = Outcome::Unknown;
    std::vector<Move> mLine;
    bool mDisagreed = false;
    bool mFailed = false;  // a line the move checker refused: the answer is unknown
};

}  // namespace solver
