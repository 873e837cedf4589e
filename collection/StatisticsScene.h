#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/PXBaseScene.h"
#include "table/GameStatistics.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

// The Statistics screen: one band of figures per mode, in menu order, read from the
// settings store as the screen opens; "Reset" (asked once) zeroes them, "Back" returns to the
// menu. It only reads and resets: the games count (table/KVGameSceneStatistics.cpp).
class StatisticsScene : public PXBaseScene {
public:
    struct Mode {
        std::string name;       // as on the menu's button
        std::string keySuffix;  // of the mode's stored keys
    };
    explicit StatisticsScene(std::vector<Mode> modes);

    bool init() override;
    // Nothing changes here while the application is away.
    void didEnterBackground() override {}
    void willEnterForeground() override {}
    // "Back" (Escape, Backspace): the question's "Cancel" while it is asked, else "Back".
    bool pressButton(FrameButton button) override;

    bool isAsking() const;
    const std::vector<GameStatistics::ModeStatistics>& figures() const { return mFigures; }

    std::string getSceneName() const override { return "StatisticsScene"; }
    // "buttons" as on the menu (those that can be pressed now), "stats" one entry per mode.
    void describe(nlohmann::json& out) const override;

    // How the screen writes the figures: whole numbers with thousands separators, seconds as
    // m:ss (h:mm:ss from an hour), none as a dash.
    static std::string countText(int value);
    static std::string timeText(int seconds);

private:
    // The labels of one mode's band that show its figures.
    struct Band {
        engine::Label* winRate = nullptr;
        std::vector<engine::Label*> cells;  // played, won, lost, streak, best streak, ...
        engine::Label* winningDeal = nullptr;
        engine::Label* randomDeal = nullptr;
    };
    void readFigures();
    void buildBoard();
    Band buildBand(const Mode& mode, float y);
    void showFigures();
    void buildQuestion();
    void ask(bool on);
    void resetAll();

    std::vector<Mode> mModes;
    std::vector<GameStatistics::ModeStatistics> mFigures;
    std::vector<Band> mBands;
    engine::Button* mBack = nullptr;
    engine::Button* mReset = nullptr;
    engine::Node* mQuestion = nullptr;  // the veil, the plate and the question
    engine::Button* mConfirm = nullptr;
    engine::Button* mCancel = nullptr;
};

// The screen for every mode of the registry, in menu order.
std::unique_ptr<StatisticsScene> makeStatisticsScene();
