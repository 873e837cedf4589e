#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "table/TableShape.h"

class KVGameScene;

// One row for every mode of the collection. Everything that needs a list of the games reads
// it: the main menu, the window's relayout, the table check, the solver, the soak, the
// tests. Adding a game is one row here plus the game's own folder.
struct GameInfo {
    // The name the tools take (`lumorra-solve --game`, `lumorra-soak --modes`) and the
    // solver's mode of the game's rules.
    const char* id;
    // The main menu's button.
    const char* menuText;
    // What the scene's getSceneName() reports (the dump's "scene").
    const char* sceneName;
    // Ends every stored-settings key of the mode's saved game ("kKeyPlaying" + suffix).
    const char* keySuffix;
    std::unique_ptr<KVGameScene> (*make)();
    // The piles the table check expects.
    TableShape shape;
    // The soak opens a mode until it has this share of the wins: 1 for all, an even share.
    int soakWeight;
};

// The modes in menu order.
std::span<const GameInfo> games();
const GameInfo* gameWithId(std::string_view id);
const GameInfo* gameWithScene(std::string_view sceneName);
