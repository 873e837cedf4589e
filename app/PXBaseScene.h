#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Math.h"
#include "engine/Scene.h"

// Base of every scene of the game: the application hooks, the shared button factory and the
// looping decorations (fireworks, stars, suit bursts) that the menu and the tables use.
class PXBaseScene : public engine::Scene {
public:
    // The buttons keys stand for: those along a game screen's bottom edge ("Back" also on
    // the other screens that have one), then the menu's "Statistics".
    enum class FrameButton { Back, RandomDeal, WinningDeal, Hint, Undo, Statistics };

    static constexpr float kMenuButtonFontSize = 56.0f;
    // The table's five buttons stand 100 to 195 units apart; at 40 even a condensed face
    // makes "Random Deal" and "Winning Deal" cover each other, so the table style is smaller.
    static constexpr float kTableButtonFontSize = 32.0f;

    // Called when the application goes to the background / comes back.
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    // Tells the player something in a toast (the host's own news, such as a game that could
    // not be saved). The game screens show it where their own messages appear.
    virtual void showMessage(const std::string& text);
    // The texts shown so by this scene (the game screens keep their own list of toasts).
    const std::vector<std::string>& messagesShown() const { return mMessagesShown; }

    // The player chose another look for the cards (Preferences): a scene showing cards shows
    // every one of them in the new look at once, changing nothing else.
    virtual void cardLookChanged() {}

    // Presses the scene's `button` as a tap on it would (its sound, its rules; nothing while
    // it is inactive). False when the scene has no such button, as on the menu.
    virtual bool pressButton(FrameButton) { return false; }

    // A labelled nine-slice button that calls `callback` when tapped; `big` is the menu style
    // (margin 15), otherwise the table style (margin 10). The caller adds it to a parent and
    // positions it.
    std::unique_ptr<engine::Button> createMenuWithCallback(const std::string& text,
                                                           std::function<void()> callback,
                                                           bool big);
    // The same button with its label at `fontSize` and `margin` units on each side.
    std::unique_ptr<engine::Button> createButtonWithCallback(const std::string& text,
                                                             std::function<void()> callback,
                                                             float fontSize, float margin);
    // The buttons among `parent`'s children, in their order, as the script mode's dump
    // lists them: [{"text", "x", "y", "opacity"}] in design units.
    static nlohmann::json describeButtons(const engine::Node& parent);

    // A firework flashing again and again near `pos`.
    void addEffectPhaohoa(engine::Node* parent, engine::Vec2 pos, bool autoScale);
    // A star twinkling at `pos`.
    void addEffectLight(engine::Node* parent, engine::Vec2 pos);
    // A star flying along the curve through the first three points, again and again.
    void addEffectLight(engine::Node* parent, const std::vector<engine::Vec2>& points);
    // One particle burst in the colours of suit `type` (1-4); other types add nothing.
    void runEffectGoals5(engine::Node* parent, engine::Vec2 pos, int type, int z);
    // Bursts repeated forever, each after `delay` + a random share of 4 s.
    void runEffectGoals9WithDelay(engine::Node* parent, engine::Vec2 pos, int type, int z,
                                  float delay);

private:
    std::vector<std::string> mMessagesShown;
};
