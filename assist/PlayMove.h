#pragma once

#include "solver/Solver.h"

class KVGameScene;

namespace assist {

// Plays one move of a solver's line on the live table through the game's own move
// operations, exactly as the drop or tap a player makes would (the same undo record, score,
// sounds and flights). False when the move names cards the table does not hold; then
// nothing was played.
bool playMove(KVGameScene& scene, const solver::KlondikeMove& move);
bool playMove(KVGameScene& scene, const solver::SpiderMove& move);
bool playMove(KVGameScene& scene, const solver::FreeCellMove& move);
// Textbook Klondike is not a game of ours: never played.
inline bool playMove(KVGameScene&, const solver::TextbookKlondikeMove&) { return false; }

}  // namespace assist
