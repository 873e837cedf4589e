/*
 * Runs the main menu in a headless host and checks what it lays out and where its buttons lead.
 * launch() starts the host for a given frame size and keeps a pointer to the menu scene then
 * running; the tests read that menu through its described button list or by walking its child
 * nodes. Expected positions are in one 720 by 1280 design space whatever the frame, so the same
 * numbers serve layout checks and taps. A tap or key may replace the running scene, so the tests
 * ask the director for it again afterwards.
 */
#include "collection/MainMenu.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "collection/AppDelegate.h"
#include "collection/Games.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/SkeletonAnimation.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

using engine::Vec2;

// app is declared before host, so the host, which is launched with a reference to it, is destroyed
// first. menu is a plain pointer that owns nothing and goes stale once its scene is replaced.
class MainMenuTest : public ::testing::Test {
protected:
    // A failed assertion here returns from launch() alone, not from the calling test. make_unique
    // also builds the new host before the assignment destroys the old one, which is why the tests
    // that launch in a loop reset host after each pass.
    void launch(engine::Size frame = {720, 1280}) {
        HeadlessHost::Options options;
        options.frameSize = frame;
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->launch(app));
        menu = dynamic_cast<MainMenu*>(engine::Director::getInstance().getRunningScene());
        ASSERT_NE(menu, nullptr);
    }
    nlohmann::json buttons() const {
        nlohmann::json out;
        menu->describe(out);
        return out["buttons"];
    }
    // Looks exactly two levels down, since each skeleton hangs in a holder node that is itself a
    // child of the menu. The order of the child lists is kept, and the decoration test tells the
    // two skeletons apart by it.
    std::vector<engine::SkeletonAnimation*> skeletons() const {
        std::vector<engine::SkeletonAnimation*> found;
        for (engine::Node* child : menu->getChildren())
            for (engine::Node* inner : child->getChildren())
                if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(inner)) found.push_back(s);
        return found;
    }

    AppDelegate app;
    std::unique_ptr<HeadlessHost> host;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, OneButtonPerGameThenExitEvenlySpacedBelowTheMiddle) {
    launch();
    EXPECT_EQ(menu->getSceneName(), "MainMenu");
    std::vector<std::string> texts;
    for (const GameInfo& game : games()) texts.push_back(game.menuText);
    texts.push_back("Exit");
    // The corner buttons follow the column.
    nlohmann::json list = buttons();
    ASSERT_GT(list.size(), texts.size());
    list.erase(list.begin() + long(texts.size()), list.end());
    float sum = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(list[i]["text"], texts[i]);
        EXPECT_FLOAT_EQ(list[i]["x"].get<float>(), 360.0f);
        EXPECT_EQ(list[i]["opacity"], 255);
        if (i > 0) {
            EXPECT_FLOAT_EQ(list[i - 1]["y"].get<float>() - list[i]["y"].get<float>(), 110);
        }
        sum += list[i]["y"].get<float>();
    }
    // The mean is pinned, so this line holds for any number of games. Five games and Exit make six
    // buttons 110 apart around 560: the first sits at 560 + 275 = 835 and Exit at 560 - 275 = 285.
    EXPECT_FLOAT_EQ(sum / texts.size(), 640.0f - 80.0f);
    // Today's five games: the first button where the hosts' tests tap "Basic Mode".
    EXPECT_FLOAT_EQ(list[0]["y"].get<float>(), 835.0f);
}

// "Settings" sits in the top right corner on every screen shape, clear of the column of
// modes, and opens the Settings screen.
TEST_F(MainMenuTest, SettingsInTheTopRightCornerOpensTheSettingsScreen) {
    for (engine::Size frame :
         {engine::Size(720, 1280), engine::Size(360, 640), engine::Size(411, 846),
          engine::Size(1080, 2160), engine::Size(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        launch(frame);
        engine::Button* settings = nullptr;
        float columnTop = 0;
        for (engine::Node* child : menu->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            if (!button) continue;
            // Any button off the centre line is a corner button, and there are two of them, so the
            // last in child order is kept. The edge checks below fail if that is the left one.
            if (button->getPositionX() != 360.0f) {
                settings = button;
            } else {
                columnTop = std::max(columnTop, button->getBoundingBox().getMaxY());
            }
        }
        ASSERT_NE(settings, nullptr);
        const engine::Rect box = settings->getBoundingBox();
        EXPECT_NEAR(box.getMaxX(), 720 - MainMenu::kCornerMargin, 0.01);
        EXPECT_NEAR(box.getMaxY(), 1280 - MainMenu::kCornerMargin, 0.01);
        EXPECT_GT(box.getMinX(), 360);
        EXPECT_GT(box.getMinY(), columnTop);
        EXPECT_EQ(buttons().back()["text"], "Settings");
        host->tap(Vec2(box.getMidX(), box.getMidY()));
        host->step();
        EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getSceneName(),
                  "SettingsScene");
        host.reset();
    }
}

// "Statistics" mirrors "Settings" in the top left corner on every screen shape, clear of the
// column of modes.
TEST_F(MainMenuTest, StatisticsMirrorsSettingsInTheTopLeftCorner) {
    for (engine::Size frame :
         {engine::Size{360, 576}, engine::Size{360, 640}, engine::Size{411, 846},
          engine::Size{1080, 2376}, engine::Size{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        launch(frame);
        engine::Button* left = nullptr;
        engine::Button* right = nullptr;
        float columnTop = 0;
        for (engine::Node* child : menu->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            if (!button) continue;
            if (button->getPositionX() == 360.0f) {
                columnTop = std::max(columnTop, button->getBoundingBox().getMaxY());
            } else if (button->getPositionX() < 360) {
                left = button;
            } else {
                right = button;
            }
        }
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        const engine::Rect box = left->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), MainMenu::kCornerMargin, 0.01);
        EXPECT_NEAR(box.getMaxY(), 1280 - MainMenu::kCornerMargin, 0.01);
        EXPECT_LT(box.getMaxX(), 360);
        EXPECT_GT(box.getMinY(), columnTop);
        // The pair: the same height and top edge, the same distance from its side.
        const engine::Rect other = right->getBoundingBox();
        EXPECT_NEAR(box.getMinY(), other.getMinY(), 0.01);
        EXPECT_NEAR(box.getMinX(), 720 - other.getMaxX(), 0.01);
        EXPECT_LT(box.getMaxX(), other.getMinX());
        const nlohmann::json list = buttons();
        // size() is unsigned, so without this check a shorter list would make size() - 2 wrap
        // round to a huge index.
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 2]["text"], "Statistics");
        EXPECT_FLOAT_EQ(list[list.size() - 2]["x"].get<float>(), left->getPositionX());
        host.reset();
    }
}

TEST_F(MainMenuTest, StatisticsOpensItsScreenByTapAndByItsKey) {
    launch();
    const nlohmann::json list = buttons();
    Vec2 at;
    for (const nlohmann::json& b : list) {
        if (b["text"] == "Statistics") at = Vec2(b["x"].get<float>(), b["y"].get<float>());
    }
    host->tap(at);
    host->advance(0.1);
    auto* now = dynamic_cast<PXBaseScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getSceneName(), "StatisticsScene");
    EXPECT_EQ(app.getBaseScene(), now);

    // "Back" on the screen, then the menu's key.
    EXPECT_TRUE(now->pressButton(PXBaseScene::FrameButton::Back));
    host->advance(0.1);
    // The menu was left for another scene, so the pointer kept by launch() can't be used again and
    // the running scene is looked up afresh.
    menu = dynamic_cast<MainMenu*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->pressButton(PXBaseScene::FrameButton::Back));
    EXPECT_TRUE(menu->pressButton(PXBaseScene::FrameButton::Statistics));
    host->advance(0.1);
    now = dynamic_cast<PXBaseScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getSceneName(), "StatisticsScene");
}

TEST_F(MainMenuTest, ExitEndsTheEngine) {
    launch();
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    // Exit is the sixth button, at 835 - 5 * 110 = 285. Another game in the registry would move
    // it, since the column stays centred on 560: seven buttons would put it at 560 - 330 = 230.
    host->tap(Vec2(360, 285));
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

TEST_F(MainMenuTest, ModeButtonLeavesAShowingSceneRegistered) {
    launch();
    host->tap(Vec2(360, 835));
    host->advance(0.1);
    engine::Scene* now = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(app.getBaseScene(), now);
}

TEST_F(MainMenuTest, DecorationsPlayAtTheirOwnPaceAndKeepTheirShape) {
    launch({1080, 2160});
    const auto found = skeletons();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FLOAT_EQ(found[0]->getTimeScale(), 0.4f);
    EXPECT_FLOAT_EQ(found[1]->getTimeScale(), 0.5f);
    for (engine::SkeletonAnimation* skeleton : found) {
        EXPECT_EQ(skeleton->getPosition(), Vec2(0, 10));
        EXPECT_EQ(skeleton->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(skeleton->getParent()->getScaleX(), 1.0f);
        // The holder undoes the uneven stretch of the design space. A 1080 by 2160 frame scales x
        // by 1080 / 720 = 1.5 and y by 2160 / 1280 = 1.6875, and 1.5 / 1.6875 = 8 / 9.
        EXPECT_FLOAT_EQ(skeleton->getParent()->getScaleY(), 8.0f / 9.0f);
    }
    EXPECT_EQ(found[0]->getParent()->getPosition(), Vec2(120, 560));
    EXPECT_EQ(found[1]->getParent()->getPosition(), Vec2(600, 560));
}

TEST_F(MainMenuTest, BuildingTheMenuDrawsOncePerDecoration) {
    // Four stars, six fireworks and eight repeating bursts each take one value when made.
    HeadlessHost::Options options;
    host = std::make_unique<HeadlessHost>(options);
    Common::seedRandom(77);
    // Skips the 18 values the menu should take (4 + 6 + 8), so that after holds the 19th. With the
    // same seed again, building one menu must leave that 19th value next; one draw more or less in
    // the constructor or init() would give another.
    for (int i = 0; i < 18; ++i) Common::randomValue();
    const int after = Common::randomValue();
    Common::seedRandom(77);
    auto fresh = std::make_unique<MainMenu>();
    ASSERT_TRUE(fresh->init());
    EXPECT_EQ(Common::randomValue(), after);
}

}  // namespace
