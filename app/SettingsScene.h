#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PXBaseScene.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

// One choice of a setting: the text its button shows and its value in the dump.
struct SettingsChoice {
    std::string text;      // "Four colours"
    nlohmann::json value;  // "four-colour"
};

// One line of the Settings screen: a button showing "<title>: <choice>" that moves the
// setting on to its next choice when tapped. Adding a setting is adding one row to
// settingsRows() (SettingsRows.cpp), with the Preferences accessors it calls.
struct SettingsRow {
    std::string title;    // "Card faces"
    std::string dumpKey;  // "cardFaces", in the dump's "settings"
    std::vector<SettingsChoice> choices;
    std::function<size_t()> chosen;      // the current choice's place in `choices`
    std::function<void(size_t)> choose;  // applies and stores a choice
};

// Every setting the screen offers, top to bottom.
std::vector<SettingsRow> settingsRows();

// The Settings screen, from the menu's "Settings" button: a preview of the cards in the
// chosen look, one button per setting, and "Back" to the menu. Every change is stored and
// takes effect at once.
class SettingsScene : public PXBaseScene {
public:
    bool init() override;

    std::string getSceneName() const override { return "SettingsScene"; }
    // "buttons" as the menu lists them (each setting under the text it shows, then "Back")
    // and "settings": {"<dumpKey>": value, ...}.
    void describe(nlohmann::json& out) const override;
    // Escape and Backspace on the desktop: "Back".
    bool pressButton(FrameButton button) override;
    void cardLookChanged() override { showPreview(); }

    // Where the rows sit: the first row's centre and the distance between two rows, in
    // design units. Six rows fit between the preview and "Back".
    static constexpr float kFirstRowY = 840;
    static constexpr float kRowStep = 112;

private:
    static std::string buttonText(const SettingsRow& row);
    void addRows();
    void addPreview();
    void showPreview();
    void tapped(size_t row);

    std::vector<SettingsRow> mRows;
    std::vector<engine::Label*> mRowLabels;
    std::vector<engine::Sprite*> mPreview;
    engine::Button* mBack = nullptr;
};
