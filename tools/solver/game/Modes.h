#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "collection/Games.h"
#include "solver/Solver.h"

// The solver's view of the games plus textbook FreeCell and Klondike: which rules; the
// scene, menu button and stored keys come from the registry of the games.
namespace solver {

enum class Mode {
    Klondike,
    Spider1,
    Spider2,
    Spider4,
    FreeCell,
    FreeCellTextbook,
    KlondikeTextbook
};

std::optional<Mode> parseMode(const std::string& name);
const char* modeName(Mode mode);
// The registry's row of the game whose scene the mode reads (the textbook rule sets read
// the game's Klondike and FreeCell).
const GameInfo& gameOf(Mode mode);
// The main menu's button that opens the mode's game.
const char* menuText(Mode mode);
// The stored key saying that the mode's game is in progress.
std::string playingKey(Mode mode);
int spiderSuits(Mode mode);
bool isSpider(Mode mode);
bool isFreeCell(Mode mode);
bool isKlondike(Mode mode);
// The textbook rule sets are not the game's: their lines cannot be played in the game.
bool isTextbook(Mode mode);

// The library's rule set of the mode.
Rules rulesOf(Mode mode);

struct Answer {
    Outcome outcome = Outcome::Unknown;
    Line line;
    std::size_t moves = 0;
    std::uint64_t nodes = 0;
    double seconds = 0;
    bool replayed = false;     // the line was checked move by move and ends in a win
    bool disagreed = false;    // the plain re-proof found a win where the sound search had not
    bool unconfirmed = false;  // the sound search said lost, the plain re-proof ran out
    std::size_t peakBytes = 0;
};

// Searches `position` under the mode's rules (solver/Solver.h); a found line was replayed
// through the move checker before it is called won, and a "lost" passed the plain re-proof
// when `recheck` is set.
Answer solvePosition(Mode mode, const Position& position, Budget budget, bool recheck = true);

// One line of JSON: {"result", "moves", "nodes", "seconds", ...}.
std::string answerJson(Mode mode, const Answer& answer);

}  // namespace solver
