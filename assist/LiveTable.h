#pragma once

#include <optional>
#include <string>

#include "solver/Table.h"

class KVGameScene;

namespace assist {

// The rules the solver plays `scene`'s game by, or nothing for a scene it does not know.
std::optional<solver::Rules> rulesOf(const KVGameScene& scene);

// The scene's live table in card indices, as the solver takes a table, or nothing with
// `error` saying why (a face-down card on a face-up one, a gap among Spider's stock piles).
std::optional<solver::TableCards> cardsOf(const KVGameScene& scene, std::string& error);

// Whether the table hides nothing from the player: no face-down card and no card left in a
// stock, so the player knows the rest of the game as well as the game does.
bool nothingHidden(const solver::TableCards& table);

// Whether two positions of one game are the same table (free cells in any order).
bool samePosition(const solver::Position& a, const solver::Position& b);

}  // namespace assist
