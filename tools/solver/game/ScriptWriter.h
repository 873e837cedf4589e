#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "tools/solver/game/Modes.h"

class HeadlessHost;
class KVGameScene;
namespace engine {
class Application;
}

namespace solver {

struct ScriptRequest {
    Mode mode = Mode::FreeCell;
    std::string storePath;         // the saved game the script's run opens (left unchanged)
    engine::Size frame{411, 846};  // window pixels
    // The application the run starts, whose first scene is the main menu (the command
    // hands in the collection's AppDelegate, so this library does not link the menu).
    engine::Application* app = nullptr;
    // With no store: the run starts as `lumorra --headless --seed N` does, on an empty store,
    // so the mode's button deals what it deals for a player launched with that seed.
    std::optional<unsigned> launchSeed;
};

// The deal a player gets from `lumorra --seed N` on first opening the mode: `app` launched
// on a headless host with that seed and an empty store, the main menu's button of the mode
// tapped, the table read from the scene it opens. Nothing, with `error`, when it fails.
std::optional<Position> dealOnLaunch(Mode mode, unsigned seed, engine::Application& app,
                                     engine::Size frame, std::string& error);

// Plays `answer`'s winning line in the real game on a headless host opened on a copy of the
// store, and writes every command it gives as a `lumorra --headless` script: wait on the
// main menu, tap the mode's button, then one tap or drag per move, each aimed at where the
// live scene shows the card and checked against the solver's position before the next.
// False with `error` when the game does not follow the line.
bool writeScript(const ScriptRequest& request, const Position& start, const Answer& answer,
                 std::ostream& out, std::string& error);

// Plays `line` (any part of a line) in the game `scene` running on `host`, from `start`,
// which must be the scene's table now: each move aimed at the live scene and checked against
// the solver's position before the next, the commands given written to `out`. False with
// `error` at the first move the game does not follow.
bool playOnHost(HeadlessHost& host, KVGameScene& scene, Mode mode, const Position& start,
                const Line& line, std::ostream& out, std::string& error);

}  // namespace solver
