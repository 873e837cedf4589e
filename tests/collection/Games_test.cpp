#include "collection/Games.h"

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "collection/AppDelegate.h"
#include "engine/Settings.h"
#include "hosts/desktop/Relayout.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/TableCheck.h"
#include "table/KVGameScene.h"
#include "tools/solver/game/Modes.h"
#include "tools/solver/game/Table.h"

namespace {

// Every consumer of the registry is asked about every row, so a game that one of them does
// not know fails here, by name.
class GamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Options options;
        options.seed = 3;
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->launch(app));
        host->advance(0.5);
    }
    void TearDown() override { host.reset(); }

    KVGameScene* game() const { return dynamic_cast<KVGameScene*>(host->runningScene()); }

    // Taps the menu's button with `text`; false when there is none.
    bool tapMenu(const std::string& text) {
        nlohmann::json dump;
        host->runningScene()->describe(dump);
        for (const auto& b : dump.value("buttons", nlohmann::json::array())) {
            if (b.value("text", "") != text) continue;
            host->tap(engine::Vec2(b.value("x", 0.f), b.value("y", 0.f)));
            host->advance(1.0);
            return true;
        }
        return false;
    }

    AppDelegate app;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(GamesTest, EveryRowIsItsOwnGame) {
    std::set<std::string> ids, texts, scenes, suffixes;
    for (const GameInfo& g : games()) {
        SCOPED_TRACE(g.id);
        EXPECT_TRUE(ids.insert(g.id).second);
        EXPECT_TRUE(texts.insert(g.menuText).second);
        EXPECT_TRUE(scenes.insert(g.sceneName).second);
        EXPECT_TRUE(suffixes.insert(g.keySuffix).second) << "two games would share stored keys";
        EXPECT_GT(g.soakWeight, 0);
        EXPECT_EQ(gameWithId(g.id), &g);
        EXPECT_EQ(gameWithScene(g.sceneName), &g);
    }
    EXPECT_EQ(gameWithScene("MainMenu"), nullptr);
    EXPECT_EQ(gameWithId("yukon"), nullptr);
}

TEST_F(GamesTest, TheMenuOpensEveryGameAndItsSceneIsTheRowsScene) {
    for (const GameInfo& g : games()) {
        SCOPED_TRACE(g.id);
        ASSERT_TRUE(tapMenu(g.menuText)) << "the menu has no button for the game";
        KVGameScene* scene = game();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getSceneName(), g.sceneName);
        EXPECT_TRUE(scene->isPlaying());

        // The table check knows the game's piles: a fresh deal is sound and whole.
        EXPECT_EQ(TableCheck::violations(*scene, {.wholeDeck = true, .playedOrder = true}),
                  std::vector<std::string>{});

        // The solver reads the game's table with the rules of its mode.
        const auto mode = solver::parseMode(g.id);
        ASSERT_TRUE(mode.has_value()) << "the solver has no mode of this name";
        EXPECT_EQ(&solver::gameOf(*mode), &g);
        std::string error;
        EXPECT_TRUE(solver::readTable(*mode, *scene, error).has_value()) << error;

        // The game stores itself under the row's suffix.
        scene->doSaveData();
        EXPECT_TRUE(host->settings().getBoolForKey(solver::playingKey(*mode), false));
        EXPECT_TRUE(
            host->settings().getBoolForKey(std::string("kKeyPlaying") + g.keySuffix, false));

        // The window's relayout builds the same game again.
        ASSERT_TRUE(relayoutRunningScene({500, 800}));
        host->advance(0.5);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->getSceneName(), g.sceneName);

        host->tap(engine::Vec2(60, 50));  // "Back"
        host->advance(1.0);
        ASSERT_EQ(host->runningScene()->getSceneName(), "MainMenu");
    }
}

TEST_F(GamesTest, TheFactoryBuildsTheRowsScene) {
    for (const GameInfo& g : games()) {
        SCOPED_TRACE(g.id);
        std::unique_ptr<KVGameScene> scene = g.make();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getSceneName(), g.sceneName);
    }
}

}  // namespace
