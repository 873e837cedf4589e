/*
 * Checks that switching scenes builds the new scene first and replaces the running one only if
 * that succeeds. Recording scenes write their initialisation to a journal, and the tests compare
 * it and the running scene's name. The main menu is reached through a factory that has to be
 * registered beforehand. A last test covers the singleton base, whose creation hook must run once.
 */
#include "app/SceneSwitch.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Singleton.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "tests/app/TestScenes.h"

namespace {

class SceneSwitchTest : public ::testing::Test {
protected:
    // The factory is stored outside the fixture and may capture it, so it is cleared before the
    // fixture goes away.
    void TearDown() override { setMainMenuFactory({}); }
    std::string running() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene != nullptr ? scene->getSceneName() : "none";
    }
    HeadlessHost host;
    std::vector<std::string> journal;
};

TEST_F(SceneSwitchTest, BuildsTheSceneAndReplacesTheRunningOne) {
    EXPECT_TRUE(switchToScene(std::make_unique<RecordingScene>("first", journal)));
    EXPECT_EQ(running(), "first");
    EXPECT_TRUE(switchToScene(std::make_unique<RecordingScene>("second", journal)));
    EXPECT_EQ(running(), "second");
    EXPECT_EQ(journal, (std::vector<std::string>{"first init", "second init"}));
}

TEST_F(SceneSwitchTest, SceneThatFailsToBuildKeepsTheCurrentScene) {
    ASSERT_TRUE(switchToScene(std::make_unique<RecordingScene>("table", journal)));
    engine::Scene* before = engine::Director::getInstance().getRunningScene();
    // The false argument makes this scene's build fail. Both this and a null scene must report
    // false and leave the same scene object running, not merely one of the same name.
    EXPECT_FALSE(switchToScene(std::make_unique<RecordingScene>("broken", journal, false)));
    EXPECT_FALSE(switchToScene(nullptr));
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), before);
    EXPECT_EQ(running(), "table");
    host.advance(0.1);  // the kept scene still runs
    EXPECT_EQ(running(), "table");
}

TEST_F(SceneSwitchTest, MainMenuNeedsItsFactory) {
    ASSERT_TRUE(switchToScene(std::make_unique<RecordingScene>("table", journal)));
    EXPECT_FALSE(switchToMainMenu());
    EXPECT_EQ(running(), "table");

    setMainMenuFactory([this] { return std::make_unique<RecordingScene>("menu", journal); });
    EXPECT_TRUE(switchToMainMenu());
    EXPECT_EQ(running(), "menu");
}

TEST_F(SceneSwitchTest, SceneMaySwitchAwayFromItsOwnCallback) {
    ASSERT_TRUE(switchToScene(std::make_unique<RecordingScene>("table", journal)));
    engine::Scene* table = engine::Director::getInstance().getRunningScene();
    bool switched = false;
    // The scene is replaced while its own scheduled callback is still executing, so it has to stay
    // valid until that call returns. The flag limits the switch to one, even if the 0.1 s timer
    // fires again within the 0.5 s.
    table->schedule(
        [&](float) {
            if (!switched)
                switched = switchToScene(std::make_unique<RecordingScene>("menu", journal));
        },
        0.1f, "back");
    host.advance(0.5);
    EXPECT_TRUE(switched);
    EXPECT_EQ(running(), "menu");
}

struct CountedService : Singleton<CountedService> {
    static inline int created = 0;
    void onCreate() override { ++created; }
};

TEST(SingletonTest, OnCreateRunsOnceOnTheFirstCall) {
    // Holds as long as nothing has called getInstance on this type earlier in the process.
    EXPECT_EQ(CountedService::created, 0);
    CountedService* first = &CountedService::getInstance();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(&CountedService::getInstance(), first);
    EXPECT_EQ(CountedService::created, 1);
}

}  // namespace
