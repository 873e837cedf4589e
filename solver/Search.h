#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "solver/KeySet.h"

// The searches every game shares. A position is "settled" once the moves the game makes by
// itself (or that the search may make without losing a line) are made; every settled
// position is remembered by its key, so that none is expanded twice. The searches are
// resumable: `step(n)` expands at most n more positions and returns, so that a caller can
// spread one search over many frames.
namespace solver {

enum class Outcome { Won, Lost, Unknown };

const char* outcomeName(Outcome outcome);

// How a game's moves and keys are made for a search.
//   Fast:  automatic moves and pruning that find wins quickly; such a search's "lost" only
//          says that it found nothing, never that nothing exists.
//   Sound: only automatic moves and equivalences proven not to lose a line for the rules,
//          so an exhausted search proves the position lost.
//   Plain: no automatic move, no pruning, exact keys: the transposition table alone. The
//          re-proof that every "lost" must pass.
enum class Pruning { Fast, Sound, Plain };

struct Budget {
    std::uint64_t nodes = 2'000'000;  // positions expanded
    double seconds = 60;              // wall time
};

template <class Move>
struct Solution {
    Outcome outcome = Outcome::Unknown;
    std::vector<Move> moves;  // the winning line, forced and automatic moves included
    std::uint64_t nodes = 0;
    double seconds = 0;
};

inline constexpr std::uint64_t kNoCap = std::numeric_limits<std::uint64_t>::max();

// A game offers: `State`, `Move`,
//   void settle(State&, std::vector<Move>& made) const   - automatic moves, appended to `made`
//   bool won(const State&) const
//   std::uint64_t key(const State&) const                - equal for equivalent positions
//   void moves(const State&, std::vector<Move>& out) const - appends legal moves, best first
//   void apply(State&, const Move&) const
//
// Depth-first, moves tried in the game's order. An exhausted search has seen every position
// reachable under the game's moves and so proves the start lost for them; `cap` positions
// expanded end it as unknown.
template <class Game>
class DepthFirst {
public:
    using State = typename Game::State;
    using Move = typename Game::Move;

    DepthFirst(const Game& game, State start, std::uint64_t cap = kNoCap) : mGame(game), mCap(cap) {
        if (enter(std::move(start))) mOutcome = Outcome::Won;
        if (mOutcome == Outcome::Unknown && mStack.empty()) mOutcome = Outcome::Lost;
    }

    // Expands at most `work` more positions, and tries at most kTriesPerNode times as many
    // moves: where nearly every move reaches a position seen before, trying them is the
    // work, and a slice must end all the same.
    void step(std::uint64_t work) {
        const std::uint64_t stop = mNodes + std::min(work, mCap - mNodes);
        std::uint64_t tries = work * kTriesPerNode;
        while (mOutcome == Outcome::Unknown && mNodes < stop && tries-- > 0) {
            if (mStack.empty()) {
                mOutcome = Outcome::Lost;
                break;
            }
            Frame& top = mStack.back();
            if (top.next == top.end) {
                mMoves.resize(top.begin);
                mPath.resize(top.pathBefore);
                mStack.pop_back();
                if (!mStack.empty()) mPath.pop_back();  // the move that led here
                continue;
            }
            const Move move = mMoves[top.next++];
            State child = top.state;
            mGame.apply(child, move);
            mPath.push_back(move);
            const std::size_t depth = mStack.size();
            if (enter(std::move(child))) {
                mOutcome = Outcome::Won;
                break;
            }
            if (mStack.size() == depth) mPath.pop_back();  // seen before: undo the move
        }
        if (mOutcome == Outcome::Unknown && mStack.empty()) mOutcome = Outcome::Lost;
    }

    Outcome outcome() const { return mOutcome; }
    // Decided, or out of positions.
    bool finished() const { return mOutcome != Outcome::Unknown || mNodes >= mCap; }
    std::uint64_t nodes() const { return mNodes; }
    // The winning line once won.
    const std::vector<Move>& line() const { return mPath; }
    std::size_t bytes() const {
        return mSeen.bytes() + mStack.capacity() * sizeof(Frame) +
               (mMoves.capacity() + mPath.capacity()) * sizeof(Move);
    }

    static constexpr std::uint64_t kTriesPerNode = 16;

private:
    struct Frame {
        State state;
        std::size_t begin;  // its moves are mMoves[begin, end)
        std::size_t next;   // the next one to try
        std::size_t end;
        std::size_t pathBefore;  // path length before this frame's automatic moves
    };

    // Settles `state`, and pushes it unless it is won or already seen. True when won.
    bool enter(State state) {
        const std::size_t before = mPath.size();
        mGame.settle(state, mPath);
        if (mGame.won(state)) return true;
        if (!mSeen.insert(mGame.key(state))) {
            mPath.resize(before);
            return false;
        }
        ++mNodes;
        const std::size_t begin = mMoves.size();
        mGame.moves(state, mMoves);
        mStack.push_back(Frame{std::move(state), begin, begin, mMoves.size(), before});
        return false;
    }

    Game mGame;
    std::uint64_t mCap;
    std::uint64_t mNodes = 0;
    Outcome mOutcome = Outcome::Unknown;
    std::vector<Frame> mStack;
    std::vector<Move> mMoves;
    std::vector<Move> mPath;
    KeySet mSeen;
};

// Greedy best-first: always expands the open position the game estimates nearest to a win
// (`int estimate(const State&) const`, lower is nearer). It finds long but quick lines
// where a depth-first search can sink into one hopeless subtree. Positions are kept whole,
// so it is meant for a capped share of a budget.
template <class Game>
class BestFirst {
public:
    using State = typename Game::State;
    using Move = typename Game::Move;

    BestFirst(const Game& game, State start, std::uint64_t cap = kNoCap)
        : mGame(game), mCap(cap), mRoot(start) {
        std::vector<Move> made;
        mGame.settle(start, made);
        if (mGame.won(start)) {
            mOutcome = Outcome::Won;
            mLine = std::move(made);
            return;
        }
        mSeen.insert(mGame.key(start));
        mNodes.push_back({std::move(start), -1, Move{}});
        mOpen.push({mGame.estimate(mNodes.back().state), 0});
    }

    void step(std::uint64_t work) {
        const std::uint64_t stop = mExpanded + std::min(work, mCap - mExpanded);
        std::vector<Move> scratch;
        while (mOutcome == Outcome::Unknown && mExpanded < stop) {
            if (mOpen.empty()) {
                mOutcome = Outcome::Lost;
                break;
            }
            const std::int64_t id = mOpen.top().second;
            mOpen.pop();
            ++mExpanded;
            mMoves.clear();
            // The estimate orders the open positions, so a game may skip ordering its moves.
            if constexpr (requires { mGame.successors(mNodes[id].state, mMoves); })
                mGame.successors(mNodes[id].state, mMoves);
            else
                mGame.moves(mNodes[id].state, mMoves);
            for (const Move& m : mMoves) {
                State child = mNodes[id].state;
                mGame.apply(child, m);
                scratch.clear();
                mGame.settle(child, scratch);
                if (!mSeen.insert(mGame.key(child))) continue;
                const bool won = mGame.won(child);
                const int estimate = won ? 0 : mGame.estimate(child);
                mNodes.push_back({std::move(child), id, m});
                const auto childId = static_cast<std::int64_t>(mNodes.size() - 1);
                if (won) {
                    mOutcome = Outcome::Won;
                    mLine = lineTo(childId);
                    break;
                }
                mOpen.push({estimate, childId});
            }
        }
    }

    Outcome outcome() const { return mOutcome; }
    bool finished() const { return mOutcome != Outcome::Unknown || mExpanded >= mCap; }
    std::uint64_t nodes() const { return mExpanded; }
    const std::vector<Move>& line() const { return mLine; }
    std::size_t bytes() const {
        return mSeen.bytes() + mNodes.capacity() * sizeof(Node) +
               mOpen.size() * sizeof(std::pair<int, std::int64_t>);
    }

private:
    struct Node {
        State state;
        std::int64_t parent;
        Move move;
    };

    // The line to node `id`: its moves from the root with the automatic moves replayed.
    std::vector<Move> lineTo(std::int64_t id) const {
        std::vector<Move> chain;
        for (std::int64_t n = id; mNodes[n].parent >= 0; n = mNodes[n].parent)
            chain.push_back(mNodes[n].move);
        std::vector<Move> line;
        State s = mRoot;
        mGame.settle(s, line);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            line.push_back(*it);
            mGame.apply(s, *it);
            mGame.settle(s, line);
        }
        return line;
    }

    using Entry = std::pair<int, std::int64_t>;  // estimate, node; smallest first
    Game mGame;
    std::uint64_t mCap;
    std::uint64_t mExpanded = 0;
    Outcome mOutcome = Outcome::Unknown;
    State mRoot;
    std::vector<Node> mNodes;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> mOpen;
    std::vector<Move> mMoves;
    std::vector<Move> mLine;
    KeySet mSeen;
};

// Runs a resumable search to its end within `budget`.
template <class Search>
auto runToEnd(Search& search, Budget budget) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    Solution<typename Search::Move> out;
    double seconds = 0;
    while (!search.finished() && search.nodes() < budget.nodes && seconds <= budget.seconds) {
        search.step(std::min<std::uint64_t>(1024, budget.nodes - search.nodes()));
        seconds = std::chrono::duration<double>(Clock::now() - began).count();
    }
    out.outcome = search.outcome();
    if (out.outcome == Outcome::Won) out.moves = search.line();
    out.nodes = search.nodes();
    out.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return out;
}

template <class Game>
Solution<typename Game::Move> depthFirst(const Game& game, typename Game::State start,
                                         Budget budget) {
    DepthFirst<Game> search(game, std::move(start), budget.nodes);
    return runToEnd(search, budget);
}

template <class Game>
Solution<typename Game::Move> bestFirst(const Game& game, typename Game::State start,
                                        Budget budget) {
    BestFirst<Game> search(game, std::move(start), budget.nodes);
    return runToEnd(search, budget);
}

// Replays `moves` from `start` with the game's own legality test; true when every move is
// legal where it is made and the line ends in a win.
template <class Game>
bool replayWins(const Game& game, typename Game::State state,
                const std::vector<typename Game::Move>& moves) {
    for (const auto& move : moves) {
        if (!game.legal(state, move)) return false;
        game.apply(state, move);
    }
    return game.won(state);
}

}  // namespace solver
