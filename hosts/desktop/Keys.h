#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>

// The keys a desktop player reaches for. The ones that stand for a game screen's buttons
// press that button, so a key does exactly what a tap on it does.
enum class KeyAction {
    Undo,              // Ctrl+Z
    Hint,              // H
    RandomDeal,        // N
    WinningDeal,       // W
    Back,              // Escape, Backspace
    Quit,              // Ctrl+Q, Ctrl+W: as closing the window
    ToggleSound,       // M
    ToggleFullscreen,  // F11
};

// The action of a key pressed with `modifiers` (SDL's KMOD_* bits); nothing for other keys,
// or for the letters with Alt, the logo key or the wrong Ctrl state.
std::optional<KeyAction> keyAction(SDL_Keycode key, uint16_t modifiers);

// For a button's action: presses that button of the running scene. False when the action
// is not a button's or the running scene has no such button (the menu has none).
bool pressSceneButton(KeyAction action);
