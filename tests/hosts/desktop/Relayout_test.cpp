/*
 * Checks that changing the window's shape rebuilds the running scene for the new frame size
 * without losing what the player did. Each test launches the app on a headless host, steps it to a
 * scene, calls relayoutRunningScene and steps again before looking at the running scene. A game is
 * compared through its JSON description, the menu and statistics screens by name and by being a
 * new object, and a plain scene must stay as it is.
 */
#include "hosts/desktop/Relayout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/PXBaseScene.h"
#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVGameScene.h"

using nlohmann::json;

namespace {

// Describes a scene without the parts that may differ between two builds of the same game, so that
// two descriptions can be compared as a whole.
json describe(engine::Scene* scene) {
    json out;
    if (scene) scene->describe(out);
    out.erase("toasts");
    out.erase("hint");  // re-evaluated on loading
    return out;
}

}  // namespace

TEST(Relayout, AGameIsBuiltAgainForTheNewShapeAndKeepsItsPlay) {
    HeadlessHost::Options options;
    options.seed = 4;
    options.frameSize = {411.42856f, 845.7143f};  // taller than 1.8: the table sits lower
    HeadlessHost host(options);
    AppDelegate app;
    ASSERT_TRUE(host.launch(app));
    host.tap({360, 835});  // "Basic Mode"
    host.advance(2);
    auto* before = dynamic_cast<KVGameScene*>(host.runningScene());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->mHintCard, nullptr);
    KVCard* card = before->mHintCard;
    // A card's position is relative to its parent, while a tap needs world coordinates. Playing
    // the hinted card makes exactly one move, which gives the rebuilt game something to keep.
    host.tap(card->getParent()->convertToWorldSpace(card->getPosition()));
    host.advance(1);
    ASSERT_EQ(before->getMoves(), 1);
    EXPECT_FLOAT_EQ(before->mTableRoot->getPositionY(), 580);
    // Taken before the relayout, because the old scene is replaced and its pointers should not be
    // followed afterwards.
    const json played = describe(before);

    // 800 / 500 is 1.6, under the 1.8 limit, so the table root moves from 580 to 600.
    ASSERT_TRUE(relayoutRunningScene({500, 800}));
    host.advance(1);
    auto* after = dynamic_cast<KVGameScene*>(host.runningScene());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getSceneName(), "SolitaireScene");
    EXPECT_EQ(engine::Director::getInstance().getOpenGLView()->getFrameSize(),
              engine::Size(500, 800));
    EXPECT_FLOAT_EQ(after->mTableRoot->getPositionY(), 600) << "laid out for 1.6";
    json now = describe(after);
    now["seconds"] = played["seconds"];  // the clock went on meanwhile
    EXPECT_EQ(now, played) << "same piles, counters and undo record";
    EXPECT_EQ(after->mVecUndo.size(), 1u);
    EXPECT_EQ(app.getBaseScene(), after) << "background events reach the new screen";
}

TEST(Relayout, TheMenuIsBuiltAgainAndOtherScenesAreLeftAlone) {
    HeadlessHost host;
    AppDelegate app;
    ASSERT_TRUE(host.launch(app));
    host.step();
    engine::Scene* menu = host.runningScene();
    ASSERT_TRUE(relayoutRunningScene({500, 1000}));
    host.step();
    // The old pointer serves for comparing addresses only; it is not followed after the relayout.
    EXPECT_NE(host.runningScene(), menu);
    EXPECT_EQ(host.runningScene()->getSceneName(), "MainMenu");

    // A bare engine::Scene cannot be rebuilt: the call returns false and the same object goes on
    // running.
    engine::Scene* plain = host.runScene(std::make_unique<engine::Scene>());
    EXPECT_FALSE(relayoutRunningScene({500, 800}));
    EXPECT_EQ(host.runningScene(), plain);
}

TEST(Relayout, TheStatisticsScreenIsBuiltAgainForTheNewShape) {
    HeadlessHost host;
    AppDelegate app;
    ASSERT_TRUE(host.launch(app));
    host.step();
    auto* menu = dynamic_cast<PXBaseScene*>(host.runningScene());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->pressButton(PXBaseScene::FrameButton::Statistics));
    host.step();
    engine::Scene* before = host.runningScene();
    ASSERT_EQ(before->getSceneName(), "StatisticsScene");
    ASSERT_TRUE(relayoutRunningScene({500, 1000}));
    host.step();
    EXPECT_NE(host.runningScene(), before);
    EXPECT_EQ(host.runningScene()->getSceneName(), "StatisticsScene");
    EXPECT_EQ(app.getBaseScene(), host.runningScene());
}
