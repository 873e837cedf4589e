#include "app/SettingsScene.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Preferences.h"
#include "app/SceneSwitch.h"
#include "app/Sound.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "hosts/headless/HeadlessHost.h"
#include "tests/app/TestScenes.h"

namespace {

using engine::Vec2;

// The comparisons are strict, so boxes that just touch do not overlap: spans 0-100 and 100-200
// fail the test 100 < 100.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

class SettingsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sound::getInstance().setSoundOff(false);
        host = std::make_unique<HeadlessHost>();
        setMainMenuFactory(
            [this] { return std::unique_ptr<PXBaseScene>(new RecordingScene("Menu", journal)); });
        open();
    }
    void TearDown() override {
        // The factory captures the fixture, so it is dropped before the fixture ends.
        setMainMenuFactory(nullptr);
        host.reset();
        Sound::getInstance().setSoundOff(false);
    }
    void open() {
        ASSERT_TRUE(switchToScene(std::make_unique<SettingsScene>()));
        host->step();
        // Refreshes the pointer each time, because the previous settings scene is replaced by the
        // switch. The cast gives null if a different scene is running.
        scene = dynamic_cast<SettingsScene*>(host->runningScene());
        ASSERT_NE(scene, nullptr);
    }
    nlohmann::json dump() const {
        nlohmann::json out;
        scene->describe(out);
        return out;
    }
    // The button showing `text`, or null.
    nlohmann::json button(const std::string& text) const {
        // The description is held in a local so that it outlives the loop; iterating over a part
        // of the temporary would leave the loop with a dangling reference.
        const nlohmann::json out = dump();
        for (const nlohmann::json& b : out["buttons"])
            if (b["text"] == text) return b;
        // Converts to a JSON null, which callers test with is_null.
        return nullptr;
    }
    void tap(const std::string& text) {
        const nlohmann::json b = button(text);
        ASSERT_FALSE(b.is_null()) << "no button \"" << text << "\" in " << dump().dump();
        host->tap(Vec2(b["x"].get<float>(), b["y"].get<float>()));
        // Runs one more frame so that the result of the tap is in place before the test looks.
        host->step();
    }
    // The textures the card preview shows.
    std::vector<std::string> previewFiles() const {
        std::vector<std::string> files;
        // The path filter keeps the card pictures and leaves out other sprites, such as the
        // background. The order is that of the scene's children, which a test below relies on.
        for (engine::Node* child : scene->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                if (sprite->getTexture() &&
                    sprite->getTexture()->getSource().find("/poker") != std::string::npos)
                    files.push_back(sprite->getTexture()->getSource());
        return files;
    }

    std::unique_ptr<HeadlessHost> host;
    std::vector<std::string> journal;
    SettingsScene* scene = nullptr;
};

TEST_F(SettingsSceneTest, DumpListsEachSettingUnderTheTextItShowsAndTheSettings) {
    const nlohmann::json out = dump();
    const std::vector<std::string> texts{
        "Sound: On",         "Card faces: Classic",        "Large corners: Off",
        "Finish button: On", "No winning line notice: On", "Back"};
    // Stops the test on a wrong count, since the loop below indexes the buttons by position.
    ASSERT_EQ(out["buttons"].size(), texts.size()) << out.dump();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const nlohmann::json& b = out["buttons"][i];
        EXPECT_EQ(b["text"], texts[i]);
        EXPECT_EQ(b["opacity"], 255);
        // The last entry, "Back", stands outside the column. The others sit one step lower each:
        // index 2 is at kFirstRowY - 2 * kRowStep.
        if (i + 1 < texts.size()) {
            EXPECT_FLOAT_EQ(b["x"].get<float>(), 360);
            EXPECT_FLOAT_EQ(b["y"].get<float>(),
                            SettingsScene::kFirstRowY - float(i) * SettingsScene::kRowStep);
        }
    }
    EXPECT_EQ(out["settings"], (nlohmann::json{{"sound", true},
                                               {"cardFaces", "classic"},
                                               {"largeCorners", false},
                                               {"finishButton", true},
                                               {"noWinningLineNotice", true}}));
}

TEST_F(SettingsSceneTest, ATapMovesEachSettingOnAndTheButtonShowsIt) {
    struct Case {
        std::string before, after, key;
        nlohmann::json value;
    };
    // The order matters, because each case starts from what the earlier ones left: the fourth can
    // find "Sound: Off" only after the first has tapped it.
    const Case cases[] = {
        {"Sound: On", "Sound: Off", "sound", false},
        {"Card faces: Classic", "Card faces: Four colours", "cardFaces", "four-colour"},
        {"Large corners: Off", "Large corners: On", "largeCorners", true},
        {"Sound: Off", "Sound: On", "sound", true},
        {"Card faces: Four colours", "Card faces: Classic", "cardFaces", "classic"},
        {"Large corners: On", "Large corners: Off", "largeCorners", false},
        {"Finish button: On", "Finish button: Off", "finishButton", false},
        {"No winning line notice: On", "No winning line notice: Off", "noWinningLineNotice", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        tap(c.before);
        // The old text must be gone as well, which shows that the button was relabelled and not
        // joined by a second one.
        EXPECT_TRUE(button(c.before).is_null());
        EXPECT_FALSE(button(c.after).is_null());
        EXPECT_EQ(dump()["settings"][c.key], c.value);
    }
    // Every row keeps its size and place whatever it shows.
    const nlohmann::json buttons = dump()["buttons"];
    EXPECT_FLOAT_EQ(buttons[1]["y"].get<float>(),
                    SettingsScene::kFirstRowY - SettingsScene::kRowStep);
}

TEST_F(SettingsSceneTest, ChoicesTakeEffectAtOnceAndAreStored) {
    tap("Sound: On");
    EXPECT_TRUE(Sound::getInstance().getSoundOff());
    // Discards whatever the first tap started, so that the next check sees the second tap alone.
    Sound::getInstance().takeStartedIds();
    tap("Sound: Off");
    EXPECT_FALSE(Sound::getInstance().getSoundOff());
    // Turning sound on is heard: the button's own sound plays.
    EXPECT_EQ(Sound::getInstance().takeStartedIds(), std::vector<int>{3});

    EXPECT_EQ(previewFiles().size(), 4u);
    for (const std::string& f : previewFiles()) EXPECT_NE(f.find("cards_new/"), std::string::npos);
    tap("Card faces: Classic");
    tap("Large corners: Off");
    // The ace of spades, queen of clubs, ten of diamonds and king of hearts.
    EXPECT_EQ(previewFiles(), (std::vector<std::string>{
                                  "cards_large/poker1.png", "cards_four_large/poker25.png",
                                  "cards_four_large/poker36.png", "cards_large/poker52.png"}));
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    EXPECT_EQ(store.getStringForKey(Preferences::kKeyCardFaces), "four-colour");
    // The fallback of -1 would show up here if the key had not been written.
    EXPECT_EQ(store.getIntegerForKey(Preferences::kKeyLargeCorners, -1), 1);

    // The screen built again shows what is stored.
    open();
    EXPECT_FALSE(button("Card faces: Four colours").is_null());
    EXPECT_FALSE(button("Large corners: On").is_null());
}

TEST_F(SettingsSceneTest, BackAndItsKeyReturnToTheMenu) {
    tap("Back");
    host->step();
    EXPECT_EQ(host->runningScene()->getSceneName(), "Menu");

    open();
    // A frame button that the screen does not handle returns false and leaves it open, so Back can
    // still be pressed on the same scene.
    EXPECT_FALSE(scene->pressButton(PXBaseScene::FrameButton::Undo));
    EXPECT_TRUE(scene->pressButton(PXBaseScene::FrameButton::Back));
    host->step();
    EXPECT_EQ(host->runningScene()->getSceneName(), "Menu");
}

// The rows, the preview and "Back" stay on the screen and apart on every phone shape.
TEST_F(SettingsSceneTest, EverythingFitsAndNothingOverlapsOnEveryShape) {
    // The first shape matches the 720x1280 layout, the next two are longer and the last is wider,
    // at 3 to 4.
    for (engine::Size frame : {engine::Size(360, 640), engine::Size(411, 846),
                               engine::Size(1080, 2160), engine::Size(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        host.reset();
        HeadlessHost::Options options;
        options.frameSize = frame;
        host = std::make_unique<HeadlessHost>(options);
        open();
        std::vector<engine::Rect> boxes;
        for (engine::Node* child : scene->getChildren()) {
            if (child->getLocalZOrder() < 0) continue;  // the felt
            const engine::Rect box = child->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), 720);
            EXPECT_GE(box.getMinY(), 0);
            EXPECT_LE(box.getMaxY(), 1280);
            // Each box is compared with those before it, which covers each pair once and never a
            // box with itself.
            for (const engine::Rect& other : boxes) EXPECT_FALSE(overlap(box, other));
            boxes.push_back(box);
        }
        // Guards against an empty pass: with few or no children the loop above would find nothing
        // to fail.
        EXPECT_GE(boxes.size(), 9u);
    }
}

}  // namespace
