/*
 * Ties each mode to its name, its rule set and the registry row of the game it reads, and runs one
 * search on a position to its end. A constant table holds the names and game ids, so a textbook
 * mode shares its scene, menu text and stored key with the ordinary game, while rulesOf keeps the
 * two apart for the solver. solvePosition uses a fresh Solver for each call and copies its
 * verdict, line and counters into an Answer, which answerJson turns into text.
 */
#include "tools/solver/game/Modes.h"

#include <nlohmann/json.hpp>

namespace solver {

namespace {
struct ModeInfo {
    Mode mode;
    const char* name;
    const char* game;  // the registry's id of the game whose positions it reads
};
// A new mode needs a row here: without one parseMode cannot find it and info answers with the
// first row, Klondike.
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

}  // namespace

std::optional<Mode> parseMode(const std::string& name) {
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}
const char* modeName(Mode mode) { return info(mode).name; }
// The ids in kModes must be known to gameWithId, because its result is dereferenced at once.
const GameInfo& gameOf(Mode mode) { return *gameWithId(info(mode).game); }
const char* menuText(Mode mode) { return gameOf(mode).menuText; }
std::string playingKey(Mode mode) { return std::string("kKeyPlaying") + gameOf(mode).keySuffix; }
// Modes outside Spider also get 4, so the number means something only where isSpider holds.
int spiderSuits(Mode mode) { return mode == Mode::Spider1 ? 1 : mode == Mode::Spider2 ? 2 : 4; }
bool isSpider(Mode mode) {
    return mode == Mode::Spider1 || mode == Mode::Spider2 || mode == Mode::Spider4;
}
bool isFreeCell(Mode mode) { return mode == Mode::FreeCell || mode == Mode::FreeCellTextbook; }
bool isKlondike(Mode mode) { return mode == Mode::Klondike || mode == Mode::KlondikeTextbook; }
bool isTextbook(Mode mode) {
    return mode == Mode::FreeCellTextbook || mode == Mode::KlondikeTextbook;
}

Rules rulesOf(Mode mode) {
    switch (mode) {
        case Mode::Klondike:
            return Rules::Klondike;
        case Mode::Spider1:
            return Rules::Spider1;
        case Mode::Spider2:
            return Rules::Spider2;
        case Mode::Spider4:
            return Rules::Spider4;
        case Mode::FreeCell:
            return Rules::FreeCell;
        case Mode::FreeCellTextbook:
            return Rules::FreeCellTextbook;
        // Leaves the switch for the return below. With no default label, a compiler can warn when
        // a new mode lacks a case, and the function still returns on each path.
        case Mode::KlondikeTextbook:
            break;
    }
    return Rules::KlondikeTextbook;
}

Answer solvePosition(Mode mode, const Position& position, Budget budget, bool recheck) {
    Solver solver;
    Limits limits{.nodes = budget.nodes, .seconds = budget.seconds, .recheck = recheck};
    // The tools run one search a thread, beside nothing else: memory is not the live table's.
    limits.bytes = std::size_t{2} << 30;
    solver.start(rulesOf(mode), position, limits);
    // The verdict, line and figures below are read only after this call has returned.
    solver.finish();
    Answer a;
    switch (solver.verdict()) {
        case Verdict::Won:
            a.outcome = Outcome::Won;
            // Follows from the verdict alone; this function replays nothing itself.
            a.replayed = true;
            break;
        case Verdict::Lost:
            a.outcome = Outcome::Lost;
            break;
        default:
            a.outcome = Outcome::Unknown;
            break;
    }
    a.line = solver.line();
    // The line is copied whatever the outcome, but its length counts only for a win.
    a.moves = a.outcome == Outcome::Won ? solver.lineLength() : 0;
    a.nodes = solver.nodes();
    a.seconds = solver.seconds();
    a.disagreed = solver.disagreed();
    a.unconfirmed = solver.unconfirmed();
    a.peakBytes = solver.peakBytes();
    return a;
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
