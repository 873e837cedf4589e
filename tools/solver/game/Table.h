#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tools/solver/game/Modes.h"

namespace engine {
class Scene;
}
class HeadlessHost;

namespace solver {

// The mode's game scene, built as its menu button builds it (it loads the stored game or
// deals a "Winning Deal" when none is stored).
std::unique_ptr<engine::Scene> makeScene(Mode mode);

// The position on the scene's table, read from its own piles; nothing when the scene holds
// something the solver cannot take (a damaged table), with `error` saying what.
std::optional<Position> readTable(Mode mode, engine::Scene& scene, std::string& error);

// Deals through the game's own deal code on a headless host: the generator is seeded with
// `seed`, the scene is built with nothing stored (its first game is a "Winning Deal"), and a
// random deal is then the "Random Deal" button's. The scene stays running on the host.
engine::Scene* dealOnHost(HeadlessHost& host, Mode mode, bool winning, unsigned seed);

// Puts a FreeCell position into the store as the game's saved game (nothing moved yet).
void storeFreeCell(HeadlessHost& host, const FreeCellPosition& position);

// Saves the scene's game through its own writer.
void saveScene(engine::Scene& scene);

// Seeds the game's random generator.
void seedGame(unsigned seed);

}  // namespace solver
