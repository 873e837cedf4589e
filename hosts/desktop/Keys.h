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
    Statistics,        // S, on the menu
};

// The action of a key pressed with `modifiers` (SDL's KMOD_* bits); nothing for other keys,
// or for the letters with Alt, the logo key or the wrong Ctrl state.
std::optional<KeyAction> keyAction(SDL_Keycode key, uint16_t modifiers);

// For a button's action: presses that button of the running scene. False when the action
// is not a button's or the running scene has no such button.
bool pressSceneButton(KeyAction action);

// N and W throw the game in progress away, and a stray key is far likelier than a stray tap.
// While a game with at least one move is in progress the first press only asks ("Press N
// again for a new deal"); the same key again within kConfirmSeconds deals. Without a game
// to lose, or on the menu, the key presses its button at once. The buttons themselves are
// not asked about.
class DealKeys {
public:
    static constexpr double kConfirmSeconds = 2.0;
    // For RandomDeal or WinningDeal at `now` (seconds on any steady clock): true when the
    // button was pressed, false when the player was asked (or the scene has no such button).
    bool press(KeyAction action, double now);
    // Any other key or a touch: a pending question is dropped.
    void forget() { mAsked.reset(); }

private:
    std::optional<KeyAction> mAsked;
    double mAskedAt = 0;
};
