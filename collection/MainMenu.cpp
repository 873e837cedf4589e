/*
 * Builds the collection's first screen and leads from it to every other one. init() lays the scene
 * out from back to front: background, decorations, particle effects, then the buttons, with one
 * button per row of games(). A press builds the target scene at that moment and hands it to
 * switchToScene(). The Statistics button is also remembered in a member, so that pressButton() can
 * trigger it without a touch.
 */
#include "collection/MainMenu.h"

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "app/SceneSwitch.h"
#include "app/SettingsScene.h"
#include "collection/Games.h"
#include "collection/StatisticsScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "table/KVGameScene.h"

using engine::Vec2;

bool MainMenu::init() {
    if (!PXBaseScene::init()) return false;

    // The negative order keeps the picture behind everything added later. (360, 640) is the middle
    // of the 720 x 1280 design area that the corner buttons are measured against.
    engine::Sprite* background = addChild(engine::Sprite::create("load_background.png"), -1);
    background->setPosition(360, 640);

    addDecoration(Vec2(120, 560), 0.4f, Vec2(150, 200), Vec2(100, 100));
    addDecoration(Vec2(600, 560), 0.5f, Vec2(-200, 230), Vec2(-120, 120));

    for (Vec2 at : {Vec2(120, 940), Vec2(140, 970), Vec2(610, 970), Vec2(580, 1020),
                    Vec2(340, 1000), Vec2(380, 1040)}) {
        addEffectPhaohoa(this, at, true);
    }

    addSuitBursts();
    // These three calls set the order of the button children: modes and "Exit", then "Statistics",
    // then "Settings". The header promises that order for describe(), so keep it.
    addButtons();
    addStatisticsButton();
    addSettingsButton();
    return true;
}

// Both star offsets are relative to `at`, since the lights become children of the container. For
// the first decoration, star1 (150, 200) on (120, 560) lies at (270, 760) before any scaling.
void MainMenu::addDecoration(Vec2 at, float timeScale, Vec2 star1, Vec2 star2) {
    engine::Node* container = addChild(engine::Node::create());
    container->setPosition(at);
    container->setAmbient(true);  // the mascot and its stars loop for ever
    Common::getInstance().autoScaleNode(container);

    auto skeleton = engine::SkeletonAnimation::createWithJsonFile(
        "spine/orvint/orvint.json", "spine/orvint/orvint.atlas", 0.9f);
    // Without its skeleton the decoration still gets its two lights. All the settings come before
    // addChild(), which takes the pointer over and leaves `skeleton` empty.
    if (skeleton) {
        skeleton->setPosition(0, 10);
        skeleton->setSkin("default");
        skeleton->setAnimation(0, "animation", true);
        skeleton->setTimeScale(timeScale);
        container->addChild(std::move(skeleton), 1);
    }
    addEffectLight(container, star1);
    addEffectLight(container, star2);
}

void MainMenu::addSuitBursts() {
    struct Burst {
        Vec2 at;
        int suit;
        float delay;
    };
    // Each suit number from 1 to 4 comes twice, once per row, and the second row runs in the
    // opposite order. Positions are offsets from the container, so {-150, 0} starts out at (210,
    // 200).
    static const Burst kBursts[] = {
        {{-150, 0}, 1, 2.0f},   {{-50, 0}, 2, 2.0f},   {{50, 0}, 3, 2.0f},   {{150, 0}, 4, 2.0f},
        {{-120, -50}, 4, 3.0f}, {{-20, -50}, 3, 2.5f}, {{80, -50}, 2, 3.0f}, {{180, -50}, 1, 2.5f},
    };
    engine::Node* container = addChild(engine::Node::create());
    container->setPosition(360, 200);
    container->setAmbient(true);
    Common::getInstance().autoScaleNode(container);
    for (const Burst& b : kBursts) runEffectGoals9WithDelay(container, b.at, b.suit, 99, b.delay);
}

void MainMenu::addButtons() {
    struct Mode {
        const char* text;
        std::function<void()> action;
    };
    std::vector<Mode> modes;
    // The lambda copies the factory pointer, so it doesn't depend on the loop variable, and no
    // game scene is built until its button is pressed.
    for (const GameInfo& game : games())
        modes.push_back({game.menuText, [make = game.make] { switchToScene(make()); }});
    modes.push_back({"Exit", [] { engine::Director::getInstance().end(); }});

    std::vector<engine::Button*> buttons;
    for (Mode& mode : modes) {
        auto button = createMenuWithCallback(mode.text, std::move(mode.action), true);
        // A button that could not be made is left out, and the spacing below counts only those
        // that were, so the column closes up without a gap.
        if (button) buttons.push_back(addChild(std::move(button)));
    }
    const float n = static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Centres the column on y = 560 with 110 units between buttons, the first on top. With
        // five games and "Exit", n is 6: the first button sits at 640 + 275 - 80 = 835 and the
        // last at 285.
        const float y = 640.0f - (static_cast<float>(i) - (n - 1) * 0.5f) * 110.0f - 80.0f;
        buttons[i]->setPosition(360, y);
    }
}

void MainMenu::addStatisticsButton() {
    auto button = createMenuWithCallback(
        "Statistics", [] { switchToScene(makeStatisticsScene()); }, false);
    if (!button) return;
    // The menu owns the button; the member is only a pointer to it, and stays null when the button
    // could not be made.
    mStatistics = addChild(std::move(button));
    // The mirror of "Settings": in the top left corner, kCornerMargin from both edges.
    const engine::Size size = mStatistics->getBoundingBox().size;
    mStatistics->setPosition(kCornerMargin + size.width / 2,
                             1280 - kCornerMargin - size.height / 2);
}

// Returns true only when the press was passed on. Any other button, or a missing Statistics
// button, gives false and does nothing.
bool MainMenu::pressButton(FrameButton button) {
    if (button != FrameButton::Statistics || !mStatistics) return false;
    mStatistics->press();
    return true;
}

void MainMenu::addSettingsButton() {
    auto button = createMenuWithCallback(
        "Settings", [] { switchToScene(std::make_unique<SettingsScene>()); }, false);
    if (!button) return;
    engine::Button* raw = addChild(std::move(button));
    // In the top right corner, kCornerMargin from both edges whatever the screen's shape
    // squeezes the button by; "Statistics" mirrors it in the top left corner.
    const engine::Size size = raw->getBoundingBox().size;
    raw->setPosition(720 - kCornerMargin - size.width / 2, 1280 - kCornerMargin - size.height / 2);
}

void MainMenu::describe(nlohmann::json& out) const {
    out["buttons"] = describeButtons(*this);
    out["toasts"] = messagesShown();
}
