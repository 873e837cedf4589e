/*
 * Turns a key press into an action, and an action into a press on the running scene's button. The
 * scene is looked up afresh at each press, so no pointer to it is kept between keys. DealKeys sits
 * in front of the button press and holds back a deal that would end a started game until the same
 * action comes again.
 */
#include "hosts/desktop/Keys.h"

#include "app/PXBaseScene.h"
#include "engine/Director.h"
#include "table/KVGameScene.h"

std::optional<KeyAction> keyAction(SDL_Keycode key, uint16_t modifiers) {
    if (key == SDLK_F11) return KeyAction::ToggleFullscreen;
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE) return KeyAction::Back;
    // F11, Escape and Backspace were matched above, so they work with any modifiers. Shift and the
    // lock keys are not tested here, so a letter also counts with Caps Lock on.
    if (modifiers & (KMOD_ALT | KMOD_GUI)) return std::nullopt;
    if (modifiers & KMOD_CTRL) {
        switch (key) {
            case SDLK_z:
                return KeyAction::Undo;
            case SDLK_q:
            case SDLK_w:
                return KeyAction::Quit;
            default:
                return std::nullopt;
        }
    }
    switch (key) {
        case SDLK_h:
            return KeyAction::Hint;
        case SDLK_n:
            return KeyAction::RandomDeal;
        case SDLK_w:
            return KeyAction::WinningDeal;
        case SDLK_m:
            return KeyAction::ToggleSound;
        case SDLK_s:
            return KeyAction::Statistics;
        default:
            return std::nullopt;
    }
}

bool pressSceneButton(KeyAction action) {
    using Button = PXBaseScene::FrameButton;
    std::optional<Button> button;
    switch (action) {
        case KeyAction::Undo:
            button = Button::Undo;
            break;
        case KeyAction::Hint:
            button = Button::Hint;
            break;
        case KeyAction::RandomDeal:
            button = Button::RandomDeal;
            break;
        case KeyAction::WinningDeal:
            button = Button::WinningDeal;
            break;
        case KeyAction::Back:
            button = Button::Back;
            break;
        case KeyAction::Statistics:
            button = Button::Statistics;
            break;
        // Quit, ToggleSound and ToggleFullscreen have no scene button.
        default:
            return false;
    }
    auto* scene = dynamic_cast<PXBaseScene*>(engine::Director::getInstance().getRunningScene());
    return scene && scene->pressButton(*button);
}

bool DealKeys::press(KeyAction action, double now) {
    auto* game = dynamic_cast<KVGameScene*>(engine::Director::getInstance().getRunningScene());
    const bool atStake = game && game->isPlaying() && game->getMoves() >= 1;
    // An empty mAsked equals no action. N at 10.0 and again at 12.0 deals, at 12.1 it asks anew; W
    // after N also asks anew, as the action differs.
    const bool confirmed = mAsked == action && now - mAskedAt <= kConfirmSeconds;
    if (!atStake || confirmed) {
        // Cleared before the press, so one confirmation serves for one deal only.
        mAsked.reset();
        return pressSceneButton(action);
    }
    mAsked = action;
    mAskedAt = now;
    game->showMessage(action == KeyAction::WinningDeal ? "Press W again for a winning deal"
                                                       : "Press N again for a new deal");
    return false;
}
