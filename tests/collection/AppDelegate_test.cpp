/*
 * Launches the application delegate on a headless host and checks how it sets up the engine, which
 * scene it treats as current, and where background and foreground events go. Recording scenes
 * write their init and each event into the fixture's journal, noting whether the frame loop was
 * running, so the tests can check the order of steps as well as the receiver. The last test has
 * its own host, because it needs a launch without a view.
 */
#include "collection/AppDelegate.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/SceneSwitch.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "hosts/headless/HeadlessHost.h"
#include "tests/app/TestScenes.h"

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can rely on a
    // launched app.
    void SetUp() override { ASSERT_TRUE(host.launch(app)); }
    engine::Scene* running() const { return engine::Director::getInstance().getRunningScene(); }
    // The returned pointer does not own the scene and is good only until the next successful
    // switch. It is null if the running scene is not a recording one.
    RecordingScene* openGame(const std::string& name) {
        EXPECT_TRUE(switchToScene(std::make_unique<RecordingScene>(name, journal)));
        return dynamic_cast<RecordingScene*>(running());
    }

    HeadlessHost host;
    AppDelegate app;
    std::vector<std::string> journal;
};

TEST_F(AppDelegateTest, LaunchConfiguresTheEngineAndShowsTheMenu) {
    auto& director = engine::Director::getInstance();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getSceneName(), "MainMenu");
    EXPECT_EQ(app.getBaseScene(), running());
    EXPECT_EQ(Common::getInstance().getApplication(), &app);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_TRUE(director.isKeepScreenOn());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getDesignResolutionSize(), engine::Size(720, 1280));
    EXPECT_EQ(director.getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    // The host made the view, so its frame is kept.
    EXPECT_EQ(director.getOpenGLView()->getFrameSize(), engine::Size(720, 1280));
}

TEST_F(AppDelegateTest, SurfaceAsksForFullColourDepthAndStencil) {
    app.initGLContextAttrs();
    const auto& attrs = app.getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, BackgroundSavesBeforeTheLoopStopsAndForegroundReloadsAfterItRestarts) {
    RecordingScene* game = openGame("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(app.getBaseScene(), game);
    int ticks = 0;
    // The timer's period is one second, so the three seconds spent in the background would show up
    // as ticks if the loop still ran.
    game->schedule([&](float) { ++ticks; }, 1.0f, "clock");

    host.background();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    host.advance(3);
    EXPECT_EQ(ticks, 0) << "no timer runs in the background";
    host.foreground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(journal, (std::vector<std::string>{"game init", "game background (loop running)",
                                                 "game foreground (loop running)"}));
    // Slightly more than one period: the timer fires once, which also shows that the three
    // background seconds are not made up afterwards.
    host.advance(1.05);
    EXPECT_EQ(ticks, 1);
}

TEST_F(AppDelegateTest, MenuIgnoresBackgroundAndForeground) {
    engine::Scene* menu = running();
    host.background();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    host.foreground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(running(), menu);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AppDelegateTest, AfterBackToTheMenuEventsReachTheMenuNotTheGameLeft) {
    openGame("game");
    ASSERT_TRUE(switchToMainMenu());
    EXPECT_EQ(running()->getSceneName(), "MainMenu");
    EXPECT_EQ(app.getBaseScene(), running());
    host.advance(0.1);  // the game scene is gone now
    host.background();
    host.foreground();
    // The whole journal is compared, so a background or foreground note from the game that was
    // left would fail here.
    EXPECT_EQ(journal, std::vector<std::string>{"game init"});
}

TEST_F(AppDelegateTest, EventsFollowEverySwitch) {
    openGame("spider");
    // Goes from game to game without passing through the menu, so the switch itself has to move
    // the events to the new scene.
    openGame("freecell");
    host.background();
    EXPECT_EQ(journal.back(), "freecell background (loop running)");
    host.foreground();
    EXPECT_EQ(journal.back(), "freecell foreground (loop running)");
}

TEST_F(AppDelegateTest, SceneThatFailsToBuildStaysUnregistered) {
    RecordingScene* game = openGame("game");
    // The false argument makes init fail after it has written its journal line, so the switch is
    // refused and the earlier game must stay both running and registered.
    EXPECT_FALSE(switchToScene(std::make_unique<RecordingScene>("broken", journal, false)));
    EXPECT_EQ(running(), game);
    EXPECT_EQ(app.getBaseScene(), game);
    host.background();
    EXPECT_EQ(journal.back(), "game background (loop running)");
    host.foreground();
}

TEST(AppDelegateLaunchTest, CreatesThePhoneShapedViewWhenThereIsNone) {
    HeadlessHost host;
    auto& director = engine::Director::getInstance();
    // Drops the view the host made, so the launch has to create one with its own name and frame
    // size.
    director.setOpenGLView(nullptr);
    {
        // The inner block destroys the app before the final check, which looks at the registration
        // left behind.
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_NE(director.getOpenGLView(), nullptr);
        EXPECT_EQ(director.getOpenGLView()->getName(), "Lumorra");
        EXPECT_EQ(director.getOpenGLView()->getFrameSize(), engine::Size(411.42856f, 845.7143f));
        EXPECT_EQ(director.getOpenGLView()->getDesignResolutionSize(), engine::Size(720, 1280));
    }
    EXPECT_EQ(Common::getInstance().getApplication(), nullptr)
        << "an application that is gone must not stay registered";
}

}  // namespace
