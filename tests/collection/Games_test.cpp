#include "collection/Games.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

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

// Where every card of the table rests: pile by pile, each card's index, face, home position
// and home z-order.
std::vector<std::string> restingPlaces(KVGameScene& scene) {
    std::vector<std::string> out;
    for (KVPile* pile : scene.tablePiles()) {
        for (KVCard* card : *pile) {
            const engine::Vec2 at = card->getKVDefautlPos();
            out.push_back(std::to_string(card->getIndex()) + (card->IsOpen() ? "+" : "-") + " " +
                          std::to_string(at.x) + "," + std::to_string(at.y) + " z" +
                          std::to_string(card->getKVDefautlZOrder()));
        }
    }
    return out;
}

TEST_F(GamesTest, APositionLaidInMemoryIsTheTableALoadLays) {
    for (const GameInfo& g : games()) {
        SCOPED_TRACE(g.id);
        ASSERT_TRUE(tapMenu(g.menuText));
        // A few moves, so the table is not a fresh deal's.
        for (int i = 0; i < 4 && game()->mHintCard; ++i) {
            host->tap(game()->mHintCard->getKVWorldPos());
            host->advance(1.0);
        }
        nlohmann::json played;
        game()->describe(played);
        game()->doSaveData();

        std::unique_ptr<KVGameScene> loaded = g.make();  // reads the store
        ASSERT_TRUE(loaded->init());
        std::unique_ptr<KVGameScene> laid = g.make();
        ASSERT_TRUE(laid->init());
        KVGameScene::PileTexts texts;
        for (const auto& [name, text] : played["piles"].items())
            if (name != "Undo") texts[name] = text.get<std::string>();
        laid->layPosition(texts);

        nlohmann::json fromStore, fromTexts;
        loaded->describe(fromStore);
        laid->describe(fromTexts);
        fromStore["piles"].erase("Undo");  // the laid position has none
        EXPECT_EQ(fromTexts["piles"]["Undo"], "");
        fromTexts["piles"].erase("Undo");
        EXPECT_EQ(fromTexts["piles"], fromStore["piles"]);
        EXPECT_EQ(restingPlaces(*laid), restingPlaces(*loaded));
        EXPECT_TRUE(laid->isPlaying());
        EXPECT_EQ(laid->getScore(), 0);
        EXPECT_TRUE(laid->mVecUndo.empty());

        host->tap(engine::Vec2(60, 50));  // "Back"
        host->advance(1.0);
    }
}

}  // namespace
