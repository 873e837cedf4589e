/*
 * Builds a screen whose setting rows come as data from settingsRows(), so the code here knows no
 * single setting. After init() has placed everything, a tap goes through tapped(), which applies
 * the next choice with the row's own functions and rewrites the button's text. No chosen value is
 * kept here: the texts and the dump ask the row each time. The card preview is redrawn separately,
 * through cardLookChanged().
 */
#include "app/SettingsScene.h"

#include <algorithm>
#include <memory>

#include "app/Common.h"
#include "app/Preferences.h"
#include "app/SceneSwitch.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kFont = "fonts/architep.ttf";
constexpr float kTitleFontSize = 64;
constexpr float kRowFontSize = 42;
constexpr float kRowMargin = 14;  // above and below the text
constexpr float kRowSideMargin = 32;
// One card of each suit, so the four inks show side by side: the ace of spades, the queen
// of clubs, the ten of diamonds and the king of hearts.
constexpr int kPreviewCards[] = {1, 25, 36, 52};
constexpr float kPreviewY = 1010;
constexpr float kPreviewStep = 128;

// Looks only at the button's direct children and may return null, which addRows() and tapped()
// both check for.
engine::Label* labelOf(engine::Button* button) {
    for (engine::Node* part : button->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(part)) return label;
    return nullptr;
}

}  // namespace

bool SettingsScene::init() {
    if (!PXBaseScene::init()) return false;
    engine::Sprite* background = addChild(engine::Sprite::create("load_background.png"), -1);
    background->setPosition(360, 640);

    if (auto title = engine::Label::createWithTTF("Settings", kFont, kTitleFontSize)) {
        engine::Label* raw = addChild(std::move(title));
        raw->setPosition(360, 1190);
        Common::getInstance().autoScaleNode(raw);
    }
    addPreview();
    addRows();

    if (auto back = createMenuWithCallback(
            "Back", [] { switchToMainMenu(); }, false)) {
        mBack = addChild(std::move(back));
        // Where every game screen has its "Back".
        mBack->setPosition(60, 50);
    }
    return true;
}

std::string SettingsScene::buttonText(const SettingsRow& row) {
    // A place beyond the list is clamped to the last choice: with two choices, 5 reads choices[1].
    // The list must hold at least one choice, since size() - 1 would otherwise wrap round to a
    // huge number.
    const size_t at = std::min(row.chosen(), row.choices.size() - 1);
    return row.title + ": " + row.choices[at].text;
}

void SettingsScene::addRows() {
    mRows = settingsRows();
    // Every row as wide as the widest text any of them can show, so a row keeps its size
    // whatever is chosen and the column of buttons stays even.
    float widest = 0;
    for (const SettingsRow& row : mRows) {
        for (const SettingsChoice& choice : row.choices) {
            // The probe has the font and size of the real buttons and is only measured; it never
            // joins the scene.
            if (auto probe = engine::Label::createWithTTF(row.title + ": " + choice.text, kFont,
                                                          kRowFontSize))
                widest = std::max(widest, probe->getContentSize().width);
        }
    }
    for (size_t i = 0; i < mRows.size(); ++i) {
        auto button = createButtonWithCallback(
            buttonText(mRows[i]), [this, i] { tapped(i); }, kRowFontSize, kRowMargin);
        if (!button) continue;
        engine::Button* raw = addChild(std::move(button));
        const engine::Size size(widest + 2 * kRowSideMargin, raw->getContentSize().height);
        raw->setContentSize(size);
        engine::Label* label = labelOf(raw);
        if (label) label->setPosition(size.width * 0.5f, size.height * 0.5f);
        // Later rows go lower: 840, 728, 616 and so on.
        raw->setPosition(360, kFirstRowY - float(i) * kRowStep);
        mRowLabels.push_back(label);
    }
}

void SettingsScene::tapped(size_t i) {
    if (i >= mRows.size() || mRows[i].choices.empty()) return;
    SettingsRow& row = mRows[i];
    // The remainder takes the last choice back to the first: with two choices, place 1 gives (1 +
    // 1) % 2 = 0.
    row.choose((row.chosen() + 1) % row.choices.size());
    // The text is read back through chosen(), so it shows what the setting holds after the change.
    if (i < mRowLabels.size() && mRowLabels[i]) mRowLabels[i]->setString(buttonText(row));
}

void SettingsScene::addPreview() {
    const float n = float(std::size(kPreviewCards));
    for (size_t i = 0; i < std::size(kPreviewCards); ++i) {
        auto card = engine::Sprite::create();
        if (!card) continue;
        engine::Sprite* raw = addChild(std::move(card));
        // Centres the cards on x 360: with four of them (n - 1) / 2 is 1.5, so they stand at 168,
        // 296, 424 and 552.
        raw->setPosition(360 + (float(i) - (n - 1) * 0.5f) * kPreviewStep, kPreviewY);
        Common::getInstance().autoScaleNode(raw);
        mPreview.push_back(raw);
    }
    showPreview();
}

void SettingsScene::showPreview() {
    const Preferences& preferences = Preferences::getInstance();
    for (size_t i = 0; i < mPreview.size(); ++i)
        mPreview[i]->initWithFile(preferences.facePicture(kPreviewCards[i]));
}

bool SettingsScene::pressButton(FrameButton button) {
    // False tells the caller that nothing was pressed, also when the "Back" button could not be
    // made.
    if (button != FrameButton::Back || !mBack) return false;
    mBack->press();
    return true;
}

void SettingsScene::describe(nlohmann::json& out) const {
    PXBaseScene::describe(out);
    out["buttons"] = describeButtons(*this);
    nlohmann::json settings = nlohmann::json::object();
    for (const SettingsRow& row : mRows) {
        // A row without choices has no value to report, and the clamp below needs at least one.
        if (row.choices.empty()) continue;
        settings[row.dumpKey] = row.choices[std::min(row.chosen(), row.choices.size() - 1)].value;
    }
    out["settings"] = std::move(settings);
}
