/*
 * Drives the engine through a HeadlessHost and checks touch mapping, the simulated clock, the
 * settings store, lifecycle calls and the bounded records. Each test makes its own host. While it
 * lives, the Director singleton serves that host's scene, view and launch seed, so two hosts never
 * overlap here; tests that look at what remains afterwards close the host in an inner scope. A
 * scene is handed to runScene(), which takes ownership and returns a plain pointer for the test to
 * inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Touch.h"
#include "engine/View.h"
#include "hosts/headless/HeadlessHost.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scene whose one listener records where touches arrive, in design units.
struct TouchScene : Scene {
    std::vector<Vec2> began, ended;
    bool init() override {
        if (!Scene::init()) return false;
        auto l = std::make_unique<TouchListener>();
        // The tests count on onEnded arriving after a begin that returned true. Both callbacks
        // capture this, so the listener must not outlive the scene.
        l->onBegan = [this](const Touch& t) {
            began.push_back(t.getLocation());
            return true;
        };
        l->onEnded = [this](const Touch& t) { ended.push_back(t.getLocation()); };
        addTouchListener(std::move(l));
        return true;
    }
};

// Runs init() here, so the listener is already in place when the host receives the scene.
std::unique_ptr<TouchScene> touchScene() {
    auto s = std::make_unique<TouchScene>();
    s->init();
    return s;
}

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

}  // namespace

TEST(HeadlessHostTest, WindowPixelsMapOntoTheStretchedDesignArea) {
    // The frames cover scale 1, an even 1.5, an uneven 1.5 by 1.6875 and fractional sizes. The
    // design area stays 720 x 1280 for all of them, so each axis scales by itself.
    const Size frames[] = {{720, 1280}, {1080, 1920}, {1080, 2160}, {411.42856f, 845.7143f}};
    for (Size frame : frames) {
        HeadlessHost::Options o;
        o.frameSize = frame;
        HeadlessHost host(o);
        EXPECT_EQ(Director::getInstance().getOpenGLView()->getFrameSize(), frame);
        EXPECT_EQ(Director::getInstance().getWinSize(), Size(720, 1280));
        // The cast holds because runScene() hands back the same TouchScene that was passed in.
        auto* scene = static_cast<TouchScene*>(host.runScene(touchScene()));
        host.touchDownPixels(Vec2(0, 0));
        host.touchUpPixels(Vec2(frame.width, frame.height));
        // Window y counts down from the top and design y up from the bottom: a quarter of the way
        // down is 1280 - 320 = 960. The tap adds a second entry to began, after the one from
        // touchDownPixels().
        host.tapPixels(Vec2(frame.width / 2, frame.height / 4));
        ASSERT_EQ(scene->began.size(), 2u) << frame.width << "x" << frame.height;
        expectNear(scene->began[0], Vec2(0, 1280));  // top left of the window
        expectNear(scene->ended[0], Vec2(720, 0));   // bottom right
        expectNear(scene->began[1], Vec2(360, 960));
    }
}

TEST(HeadlessHostTest, AdvanceStepsWholeFramesOfTheSimulatedClock) {
    HeadlessHost host;
    Scene* scene = host.runScene(Scene::create());
    long calledAt = -1;
    // The clock runs at 60 frames a second, so the move of 0.25 s ends in frame 15. The callback
    // follows in that same frame and already sees it counted.
    scene->runAction(Sequence::create(MoveTo::create(0.25, Vec2(10, 10)),
                                      CallFunc::create([&] { calledAt = host.frameCount(); })));
    host.advance(0.25);
    EXPECT_EQ(host.frameCount(), 15);
    EXPECT_EQ(calledAt, 15);
    // One more second adds 60 frames to the 15, giving 75 frames and 1.25 s in total.
    host.advance(1.0);
    EXPECT_EQ(host.frameCount(), 75);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), 1.25, 1e-9);
}

TEST(HeadlessHostTest, DragReportsTheWholePathInDesignUnits) {
    HeadlessHost host;
    auto* scene = static_cast<TouchScene*>(host.runScene(touchScene()));
    // Unlike the pixel calls above, drag() takes design units. Its 0.1 s is played out on the
    // clock as 6 frames, and the touch has ended by the time it returns.
    host.drag(Vec2(100, 100), Vec2(200, 300), 0.1);
    EXPECT_EQ(host.frameCount(), 6);
    ASSERT_EQ(scene->ended.size(), 1u);
    EXPECT_EQ(scene->began[0], Vec2(100, 100));
    EXPECT_EQ(scene->ended[0], Vec2(200, 300));
}

TEST(HeadlessHostTest, TemporaryStoreIsSqliteAndRemovedAtTheEnd) {
    // Kept outside the scope because the path is needed after the host is gone.
    std::string path;
    {
        HeadlessHost host;
        path = host.storePath();
        host.settings().setStringForKey("kKeyUndo", "1:2:3:4:5");
        EXPECT_TRUE(host.settings().flush());
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
    // The folder has to go as well as the store file, or each run would leave an empty one behind.
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
}

TEST(HeadlessHostTest, GivenStoreOutlivesTheHost) {
    // mkdtemp() overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    std::string dir = (fs::temp_directory_path() / "lumorra-hosttest-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    HeadlessHost::Options o;
    o.storePath = dir + "/store.sqlite3";
    {
        HeadlessHost host(o);
        host.settings().setIntegerForKey("kKeyScore", 55);
        host.settings().setBoolForKey("kKeyPlaying", true);
        // no flush: closing the host keeps what was written, as the store flushes on close
    }
    {
        // A second host with the same options opens the same store, so the values can only have
        // come through the file.
        HeadlessHost host(o);
        EXPECT_EQ(host.settings().getIntegerForKey("kKeyScore"), 55);
        EXPECT_TRUE(host.settings().getBoolForKey("kKeyPlaying"));
    }
    // A store path given by the caller stays the caller's to delete, here after both hosts have
    // closed.
    fs::remove_all(dir);
}

TEST(HeadlessHostTest, BackgroundWithoutAnApplicationFreezesTheFrameLoop) {
    HeadlessHost host;
    Scene* scene = host.runScene(Scene::create());
    int ticks = 0;
    // Interval 0 asks for a call in every frame, which makes ticks a count of the frames the scene
    // saw.
    scene->schedule([&](float) { ++ticks; }, 0, "t");
    host.background();
    host.advance(1.0);
    EXPECT_EQ(ticks, 0);
    host.foreground();
    // Only the 60 frames after foreground() are counted; the second spent in the background is not
    // made up for later.
    host.advance(1.0);
    EXPECT_EQ(ticks, 60);
}

TEST(HeadlessHostTest, LaunchedApplicationGetsTheLifecycleCalls) {
    // Here the application stops and restarts the animation itself in its callbacks. It is
    // declared before the host, so it is destroyed after it and stays valid for as long as the
    // host may call it.
    struct App : Application {
        std::vector<std::string> calls;
        bool applicationDidFinishLaunching() override {
            calls.push_back("launch");
            Director::getInstance().runWithScene(Scene::create());
            return true;
        }
        void applicationDidEnterBackground() override {
            calls.push_back("background");
            Director::getInstance().stopAnimation();
        }
        void applicationWillEnterForeground() override {
            calls.push_back("foreground");
            Director::getInstance().startAnimation();
        }
    } app;
    HeadlessHost host;
    EXPECT_TRUE(host.launch(app));
    EXPECT_NE(host.runningScene(), nullptr);
    host.background();
    host.foreground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST(HeadlessHostTest, DestroyingTheHostResetsTheEngine) {
    {
        HeadlessHost::Options o;
        o.seed = 77;
        HeadlessHost host(o);
        host.runScene(Scene::create());
        // The seed given in the options must reach the Director before the host is closed below.
        EXPECT_EQ(Director::getInstance().getLaunchSeed(), 77u);
    }
    EXPECT_EQ(Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance().getOpenGLView(), nullptr);
}

// A session of any length keeps the newest sounds and log lines only, and still counts all.
TEST(HeadlessHostTest, SoundAndLogRecordsStayBoundedInLongSessions) {
    HeadlessHost host;
    RecordingAudioPlayer& audio = host.audio();
    // The sounds are numbered from 0, so with 44 more than fit, numbers 0 to 43 drop out and 44
    // becomes the oldest one kept.
    const size_t played = RecordingAudioPlayer::kKept + 44;
    for (size_t i = 0; i < played; ++i) audio.play2d("sounds/" + std::to_string(i), false, 1);
    EXPECT_EQ(audio.playedCount(), long(played));
    ASSERT_EQ(audio.played().size(), RecordingAudioPlayer::kKept);
    EXPECT_EQ(audio.played().back(), "sounds/" + std::to_string(played - 1));
    EXPECT_EQ(audio.played().front(), "sounds/44");

    for (size_t i = 0; i < 3 * HeadlessHost::kKeptLogLines; ++i) engine::log("line %zu", i);
    // An upper bound rather than an exact size: the test asks only that the limit holds and that
    // the newest line, number 3 * kKeptLogLines - 1, is still there.
    EXPECT_LE(host.logLines().size(), HeadlessHost::kKeptLogLines);
    EXPECT_TRUE(host.hasLogLine("line " + std::to_string(3 * HeadlessHost::kKeptLogLines - 1)));
}
