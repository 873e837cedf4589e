/*
 * Shows stored figures per mode, with a way back to the menu and a reset that asks for
 * confirmation first. Opening the screen reads the figures, builds and fills the board, then adds
 * the buttons and a hidden question. mFigures is a snapshot of the settings store, so a later
 * change in the store reaches it only when readFigures runs again. The visibility of the question
 * node is the only record of whether the screen is asking, and it decides which button the Back
 * key presses and which buttons describe reports.
 */
#include "collection/StatisticsScene.h"

#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "app/SceneSwitch.h"
#include "collection/Games.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "table/StatisticsStore.h"

using GameStatistics::ModeStatistics;

namespace {

// High enough to draw the question over the screen's own buttons, which are added at the default
// order.
constexpr int kQuestionZOrder = 1000;
// The question's plate and where its buttons sit on it, in design units from its centre.
constexpr float kPlateWidth = 560, kPlateHeight = 300;
constexpr float kAnswerDx = 130, kAnswerDy = -62;

}  // namespace

StatisticsScene::StatisticsScene(std::vector<Mode> modes) : mModes(std::move(modes)) {}

// The registry's order becomes the order of mModes, and every later use of the modes follows it.
std::unique_ptr<StatisticsScene> makeStatisticsScene() {
    std::vector<StatisticsScene::Mode> modes;
    for (const GameInfo& game : games()) modes.push_back({game.menuText, game.keySuffix});
    return std::make_unique<StatisticsScene>(std::move(modes));
}

bool StatisticsScene::init() {
    if (!PXBaseScene::init()) return false;
    if (auto background = engine::Sprite::create("load_background.png")) {
        background->setPosition(360, 640);
        addChild(std::move(background), -1);
    }
    readFigures();
    buildBoard();
    showFigures();

    // Where the game screens keep "Back", and "Reset" across from it.
    if (auto back = createMenuWithCallback(
            "Back", [] { switchToMainMenu(); }, false)) {
        // addChild takes the button over and hands back a plain pointer, so the member does not
        // own it. It stays null if no button was created, which is why later uses test it.
        mBack = addChild(std::move(back));
        mBack->setPosition(70, 50);
    }
    // This button only opens the question; the stored figures are untouched until the question's
    // own "Reset" runs resetAll.
    if (auto reset = createMenuWithCallback(
            "Reset", [this] { ask(true); }, false)) {
        mReset = addChild(std::move(reset));
        mReset->setPosition(650, 50);
    }
    buildQuestion();
    return true;
}

void StatisticsScene::readFigures() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    // This also runs after a reset, when appending without clearing would leave two sets. Entry i
    // must belong to mModes[i], because describe pairs the two by index.
    mFigures.clear();
    for (const Mode& mode : mModes)
        mFigures.push_back(StatisticsStore::read(store, mode.keySuffix));
}

void StatisticsScene::buildQuestion() {
    // Built once and kept hidden; ask() only switches its visibility, so the same nodes serve each
    // time.
    mQuestion = addChild(engine::Node::create(), kQuestionZOrder);
    mQuestion->setVisible(false);
    // The veil covers the whole design area, which every screen shows in full.
    if (auto veil = engine::Sprite::create("stats_veil.png")) {
        const engine::Size size = veil->getContentSize();
        veil->setPosition(360, 640);
        // Stretches an image of any size to 720 by 1280: one of 360 by 64 is scaled by 2 and 20.
        // The test avoids dividing by zero for an empty image.
        if (size.width > 0 && size.height > 0) veil->setScale(720 / size.width, 1280 / size.height);
        mQuestion->addChild(std::move(veil));
    }
    engine::Node* box = mQuestion->addChild(engine::Node::create());
    box->setPosition(360, 640);
    // The answer buttons below are placed by this box's scale, so it has to be set before they
    // are.
    Common::getInstance().autoScaleNode(box);
    // The inner rectangle leaves a border of 12 on each side of the 64-wide image (12 + 40 + 12),
    // so the corners keep their shape when the plate is stretched.
    if (auto plate =
            engine::Scale9Sprite::create("stats_question.png", {0, 0, 64, 64}, {12, 12, 40, 40})) {
        plate->setContentSize({kPlateWidth, kPlateHeight});
        box->addChild(std::move(plate));
    }
    if (auto text =
            engine::Label::createWithTTF("Reset all statistics?", "fonts/architep.ttf", 40)) {
        text->setPosition(0, 58);
        box->addChild(std::move(text));
    }
    // The buttons stand on the unscaled layer: the factory corrects their shape itself.
    const float y = 640 + kAnswerDy * box->getScaleY();
    if (auto cancel = createMenuWithCallback(
            "Cancel", [this] { ask(false); }, false)) {
        mCancel = mQuestion->addChild(std::move(cancel));
        // With a box scale of 1 the two answers stand at x 230 and 490, both at y 578.
        mCancel->setPosition(360 - kAnswerDx * box->getScaleX(), y);
    }
    if (auto confirm = createMenuWithCallback(
            "Reset", [this] { resetAll(); }, false)) {
        mConfirm = mQuestion->addChild(std::move(confirm));
        mConfirm->setPosition(360 + kAnswerDx * box->getScaleX(), y);
    }
}

// The null test makes this false, rather than a crash, before init has built the question.
bool StatisticsScene::isAsking() const { return mQuestion && mQuestion->isVisible(); }

void StatisticsScene::ask(bool on) {
    if (!mQuestion) return;
    mQuestion->setVisible(on);
    // The screen's own buttons rest while the question is open.
    for (engine::Button* button : {mBack, mReset}) {
        if (button) button->setOpacity(on ? 150 : 255);
    }
}

// The store is flushed once after all modes are reset, then read back, so the screen shows what
// the store now holds rather than assumed zeros. The question closes last.
void StatisticsScene::resetAll() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    for (const Mode& mode : mModes) StatisticsStore::reset(store, mode.keySuffix);
    store.flush();
    readFigures();
    showFigures();
    ask(false);
}

// Presses the real button, so the key runs the same callback as a touch. While the question is
// open, Back only closes it, and a second Back leaves the screen. The result is true only if a
// button was pressed.
bool StatisticsScene::pressButton(FrameButton button) {
    if (button != FrameButton::Back) return false;
    engine::Button* target = isAsking() ? mCancel : mBack;
    if (!target) return false;
    target->press();
    return true;
}

void StatisticsScene::describe(nlohmann::json& out) const {
    nlohmann::json buttons = nlohmann::json::array();
    // Two different buttons carry the text "Reset": mReset opens the question and mConfirm erases
    // the figures. The list holds one or the other, never both.
    const std::vector<std::pair<engine::Button*, const char*>> shown =
        isAsking() ? std::vector<std::pair<engine::Button*, const char*>>{{mCancel, "Cancel"},
                                                                          {mConfirm, "Reset"}}
                   : std::vector<std::pair<engine::Button*, const char*>>{{mBack, "Back"},
                                                                          {mReset, "Reset"}};
    for (const auto& [button, text] : shown) {
        if (!button) continue;
        buttons.push_back({{"text", text},
                           {"x", button->getPositionX()},
                           {"y", button->getPositionY()},
                           {"opacity", button->getOpacity()}});
    }
    out["buttons"] = buttons;

    // A record that does not exist yet becomes JSON null, so a reader can tell it from a real 0.
    auto best = [](const std::optional<int>& v) { return v ? nlohmann::json(*v) : nullptr; };
    nlohmann::json stats = nlohmann::json::array();
    // Bounded by both lists, since mFigures is still empty before init; the result is then an
    // empty array.
    for (size_t i = 0; i < mModes.size() && i < mFigures.size(); ++i) {
        const ModeStatistics& f = mFigures[i];
        stats.push_back(
            {{"mode", mModes[i].name},
             {"played", f.played},
             {"won", f.won},
             {"lost", f.lost},
             {"streak", f.streak},
             {"bestStreak", f.bestStreak},
             {"bestSeconds", best(f.bestSeconds)},
             {"bestScore", best(f.bestScore)},
             {"fewestMoves", best(f.fewestMoves)},
             {"winningDeal", {{"played", f.winningDeal.played}, {"won", f.winningDeal.won}}},
             {"randomDeal", {{"played", f.randomDeal.played}, {"won", f.randomDeal.won}}}});
    }
    out["stats"] = stats;
}
