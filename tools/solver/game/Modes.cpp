#include "tools/solver/game/Modes.h"

#include <nlohmann/json.hpp>

namespace solver {

namespace {
struct ModeInfo {
    Mode mode;
    const char* name;
    const char* game;  // the registry's id of the game whose positions it reads
};
constexpr ModeInfo kModes[] = {
    {Mode::Klondike, "klondike", "klondike"},
    {Mode::Spider1, "spider1", "spider1"},
    {Mode::Spider2, "spider2", "spider2"},
    {Mode::Spider4, "spider4", "spider4"},
    {Mode::FreeCell, "freecell", "freecell"},
    {Mode::FreeCellTextbook, "freecell-textbook", "freecell"},
    {Mode::KlondikeTextbook, "klondike-textbook", "klondike"},
};
const ModeInfo& info(Mode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m;
    return kModes[0];
}

template <class Game>
Answer run(const std::vector<Game>& variants, const typename Game::State& start, Budget budget,
           std::uint64_t tryNodes) {
    const Game& game = variants.front();
    const auto solution = solve(variants, start, budget, tryNodes);
    Answer a;
    auto moves = solution.moves;
    if constexpr (std::is_same_v<Game, KlondikeGame>) moves = game.expand(moves);
    a.outcome = solution.outcome;
    a.nodes = solution.nodes;
    a.seconds = solution.seconds;
    a.moves = moves.size();
    if (a.outcome == Outcome::Won) {
        a.replayed = replayWins(game, start, moves);
        // A line the checker refuses is a fault of the search, never a win.
        if (!a.replayed) a.outcome = Outcome::Unknown;
    }
    a.line = moves;
    return a;
}
// The same checks for lines found by restarted depth-first searches.
template <class Game>
Answer runRestarts(const std::vector<Game>& variants, const typename Game::State& start,
                   Budget budget) {
    const auto solution = restarts(variants, start, budget);
    Answer a;
    auto moves = solution.moves;
    if constexpr (std::is_same_v<Game, KlondikeGame>) moves = variants.front().expand(moves);
    a.outcome = solution.outcome;
    a.nodes = solution.nodes;
    a.seconds = solution.seconds;
    a.moves = moves.size();
    if (a.outcome == Outcome::Won) {
        a.replayed = replayWins(variants.front(), start, moves);
        if (!a.replayed) a.outcome = Outcome::Unknown;
    }
    a.line = moves;
    return a;
}

}  // namespace

std::optional<Mode> parseMode(const std::string& name) {
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}
const char* modeName(Mode mode) { return info(mode).name; }
const GameInfo& gameOf(Mode mode) { return *gameWithId(info(mode).game); }
const char* menuText(Mode mode) { return gameOf(mode).menuText; }
std::string playingKey(Mode mode) { return std::string("kKeyPlaying") + gameOf(mode).keySuffix; }
int spiderSuits(Mode mode) { return mode == Mode::Spider1 ? 1 : mode == Mode::Spider2 ? 2 : 4; }
bool isSpider(Mode mode) {
    return mode == Mode::Spider1 || mode == Mode::Spider2 || mode == Mode::Spider4;
}
bool isFreeCell(Mode mode) { return mode == Mode::FreeCell || mode == Mode::FreeCellTextbook; }
bool isKlondike(Mode mode) { return mode == Mode::Klondike || mode == Mode::KlondikeTextbook; }
bool isTextbook(Mode mode) {
    return mode == Mode::FreeCellTextbook || mode == Mode::KlondikeTextbook;
}

TextbookKlondikePosition textbookOf(const KlondikePosition& k) {
    TextbookKlondikePosition t;
    t.columns = k.columns;
    for (int i = 0; i < k.waste.size; ++i) t.round.push(k.waste.at(i));
    for (int i = 0; i < k.stock.size; ++i) t.round.push(k.stock.at(i));
    t.turned = k.waste.size;
    t.home = k.home;
    return t;
}

Answer solvePosition(Mode mode, const Position& position, Budget budget) {
    if (mode == Mode::KlondikeTextbook) {
        std::vector<TextbookKlondikeGame> variants;
        for (std::uint64_t k = 0; k < TextbookKlondikeGame::kRestarts; ++k)
            variants.emplace_back(k * 0x9e3779b9ULL);
        return runRestarts(variants, textbookOf(std::get<KlondikePosition>(position)), budget);
    }
    if (mode == Mode::Klondike) {
        std::vector<KlondikeGame> variants;
        for (std::uint64_t k = 0; k < KlondikeGame::kRestarts; ++k)
            variants.emplace_back(k * 0x9e3779b9ULL);
        return runRestarts(variants, std::get<KlondikePosition>(position), budget);
    }
    if (isSpider(mode)) {
        std::vector<SpiderGame> variants;
        for (std::uint64_t k = 0; k < SpiderGame::kRestarts; ++k)
            variants.emplace_back(SpiderRules{spiderSuits(mode), k * 0x9e3779b9ULL});
        return runRestarts(variants, std::get<SpiderPosition>(position), budget);
    }
    std::vector<FreeCellGame> variants;
    for (const auto& w : FreeCellGame::kWeighings)
        variants.emplace_back(FreeCellRules{mode == Mode::FreeCellTextbook}, w);
    return run(variants, std::get<FreeCellPosition>(position), budget, 50'000);
}

std::string answerJson(Mode mode, const Answer& a) {
    nlohmann::json out{{"result", outcomeName(a.outcome)},
                       {"moves", a.outcome == Outcome::Won ? a.moves : 0},
                       {"nodes", a.nodes},
                       {"seconds", a.seconds},
                       {"game", modeName(mode)},
                       {"knowledge", "full: face-down and stock cards are known to the search"}};
    return out.dump();
}

}  // namespace solver
