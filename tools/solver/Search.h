#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <queue>
#include <unordered_set>
#include <utility>
#include <vector>

// The search every game's solver shares: depth-first, moves tried best first, every settled
// position remembered by its canonical key so that no position is expanded twice. A position
// is "settled" once the moves that can only help (or that the game makes by itself) are made.
// An exhausted search proves the start lost; a budget cut answers "unknown".
namespace solver {

enum class Outcome { Won, Lost, Unknown };

const char* outcomeName(Outcome outcome);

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

// A game offers: `State`, `Move`,
//   void settle(State&, std::vector<Move>& made) const   - automatic moves, appended to `made`
//   bool won(const State&) const
//   std::uint64_t key(const State&) const                - equal for equivalent positions
//   void moves(const State&, std::vector<Move>& out) const - legal moves, most promising first
//   void apply(State&, const Move&) const
template <class Game>
Solution<typename Game::Move> depthFirst(const Game& game, typename Game::State start,
                                         Budget budget) {
    using State = typename Game::State;
    using Move = typename Game::Move;
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    Solution<Move> out;

    struct Frame {
        State state;
        std::vector<Move> moves;
        std::size_t next = 0;
        std::size_t pathBefore = 0;  // path length before this frame's automatic moves
    };
    std::vector<Frame> stack;
    std::vector<Move> path;
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(1 << 16);

    // Settles `state`, and pushes it unless it is won or already seen. True when won.
    auto enter = [&](State state) {
        const std::size_t before = path.size();
        game.settle(state, path);
        if (game.won(state)) return true;
        if (!seen.insert(game.key(state)).second) {
            path.resize(before);
            return false;
        }
        ++out.nodes;
        Frame frame{std::move(state), {}, 0, before};
        game.moves(frame.state, frame.moves);
        stack.push_back(std::move(frame));
        return false;
    };

    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    bool won = enter(std::move(start));
    while (!won && !stack.empty()) {
        if (out.nodes >= budget.nodes || ((out.nodes & 1023) == 0 && elapsed() > budget.seconds)) {
            out.seconds = elapsed();
            return out;  // unknown
        }
        Frame& top = stack.back();
        if (top.next == top.moves.size()) {
            path.resize(top.pathBefore);
            stack.pop_back();
            if (!stack.empty()) path.pop_back();  // the move that led here
            continue;
        }
        const Move move = top.moves[top.next++];
        State child = top.state;
        game.apply(child, move);
        path.push_back(move);
        const std::size_t depth = stack.size();
        won = enter(std::move(child));
        if (!won && stack.size() == depth) path.pop_back();  // seen before: undo the move
    }
    out.seconds = elapsed();
    out.outcome = won ? Outcome::Won : Outcome::Lost;
    if (won) out.moves = std::move(path);
    return out;
}

// Greedy best-first: always expands the open position the game estimates nearest to a win
// (`int estimate(const State&) const`, lower is nearer). It finds long but quick lines
// where a depth-first search can sink into one hopeless subtree. Positions are kept whole,
// so its budget is capped in nodes by `keep`; a search that runs out of open positions has
// seen every reachable one and proves the start lost.
template <class Game>
Solution<typename Game::Move> bestFirst(const Game& game, typename Game::State start,
                                        Budget budget) {
    using State = typename Game::State;
    using Move = typename Game::Move;
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    Solution<Move> out;

    struct Node {
        State state;
        std::int64_t parent;
        Move move;
    };
    std::vector<Node> nodes;
    std::unordered_set<std::uint64_t> seen;
    using Entry = std::pair<int, std::int64_t>;  // estimate, node; smallest first
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::vector<Move> scratch;

    // The line to node `id`: its moves from the root with the automatic moves replayed.
    auto lineTo = [&](std::int64_t id, const State& root) {
        std::vector<Move> chain;
        for (std::int64_t n = id; nodes[n].parent >= 0; n = nodes[n].parent)
            chain.push_back(nodes[n].move);
        std::vector<Move> line;
        State s = root;
        game.settle(s, line);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            line.push_back(*it);
            game.apply(s, *it);
            game.settle(s, line);
        }
        return line;
    };

    const State root = start;
    game.settle(start, scratch);
    if (game.won(start)) {
        out.outcome = Outcome::Won;
        out.moves = scratch;
        return out;
    }
    seen.insert(game.key(start));
    nodes.push_back({start, -1, Move{}});
    open.push({game.estimate(start), 0});
    std::vector<Move> moves;
    while (!open.empty()) {
        if (out.nodes >= budget.nodes || ((out.nodes & 255) == 0 && elapsed() > budget.seconds)) {
            out.seconds = elapsed();
            return out;  // unknown
        }
        const std::int64_t id = open.top().second;
        open.pop();
        ++out.nodes;
        moves.clear();
        game.moves(nodes[id].state, moves);
        for (const Move& m : moves) {
            State child = nodes[id].state;
            game.apply(child, m);
            scratch.clear();
            game.settle(child, scratch);
            if (!seen.insert(game.key(child)).second) continue;
            nodes.push_back({std::move(child), id, m});
            const auto childId = static_cast<std::int64_t>(nodes.size() - 1);
            if (game.won(nodes.back().state)) {
                out.outcome = Outcome::Won;
                out.moves = lineTo(childId, root);
                out.seconds = elapsed();
                return out;
            }
            open.push({game.estimate(nodes.back().state), childId});
        }
    }
    out.outcome = Outcome::Lost;
    out.seconds = elapsed();
    return out;
}

// Best-first with each game variant in turn (the same rules, other estimates), each within
// `tryNodes`, then depth-first with what is left of the budget: the first finds most lines
// fast, the last proves losses without keeping positions.
template <class Game>
Solution<typename Game::Move> solve(const std::vector<Game>& variants,
                                    const typename Game::State& start, Budget budget,
                                    std::uint64_t tryNodes) {
    std::uint64_t nodes = 0;
    double seconds = 0;
    for (const Game& game : variants) {
        Budget left{std::min(budget.nodes - nodes, tryNodes), budget.seconds - seconds};
        auto a = bestFirst(game, start, left);
        nodes += a.nodes;
        seconds += a.seconds;
        if (a.outcome != Outcome::Unknown || nodes >= budget.nodes || seconds >= budget.seconds) {
            a.nodes = nodes;
            a.seconds = seconds;
            return a;
        }
    }
    auto b =
        depthFirst(variants.front(), start, Budget{budget.nodes - nodes, budget.seconds - seconds});
    b.nodes += nodes;
    b.seconds += seconds;
    return b;
}

template <class Game>
Solution<typename Game::Move> solve(const Game& game, const typename Game::State& start,
                                    Budget budget, std::uint64_t firstNodes = 200'000) {
    return solve(std::vector<Game>{game}, start, budget, firstNodes);
}

// Depth-first searches in turn over game variants that order their moves differently: a
// restart escapes a subtree the previous order sank into. The reordered variants share half
// the budget; the first variant runs last with the rest, so that it can still exhaust the
// positions and prove a loss.
template <class Game>
Solution<typename Game::Move> restarts(const std::vector<Game>& variants,
                                       const typename Game::State& start, Budget budget) {
    std::uint64_t nodes = 0;
    double seconds = 0;
    Solution<typename Game::Move> last;
    const std::uint64_t share = variants.size() > 1 ? budget.nodes / 2 / (variants.size() - 1) : 0;
    for (std::size_t k = 1; k <= variants.size(); ++k) {
        const std::size_t i = k % variants.size();
        const std::uint64_t nodesNow = i == 0 ? budget.nodes - nodes : share;
        last = depthFirst(variants[i], start, Budget{nodesNow, budget.seconds - seconds});
        nodes += last.nodes;
        seconds += last.seconds;
        if (last.outcome != Outcome::Unknown || seconds >= budget.seconds) break;
    }
    last.nodes = nodes;
    last.seconds = seconds;
    return last;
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
