#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/PXBaseScene.h"

// The first scene and the hub: the animated title decorations and one button per game mode,
// plus "Exit"; "Statistics" and "Settings" in the top left and right corners.
class MainMenu : public PXBaseScene {
public:
    bool init() override;

    // The menu has nothing to keep or restore.
    void didEnterBackground() override {}
    void willEnterForeground() override {}

    // Key S: the "Statistics" button.
    bool pressButton(FrameButton button) override;

    std::string getSceneName() const override { return "MainMenu"; }
    // "buttons": [{"text", "x", "y", "opacity"}] in the order they were laid out: the modes,
    // "Exit", then the corner buttons.
    void describe(nlohmann::json& out) const override;

    // The corner buttons' distance from the screen's edges, in design units.
    static constexpr float kCornerMargin = 24;

private:
    void addDecoration(engine::Vec2 at, float timeScale, engine::Vec2 star1, engine::Vec2 star2);
    void addSuitBursts();
    void addButtons();
    void addStatisticsButton();
    void addSettingsButton();

    engine::Button* mStatistics = nullptr;
};
