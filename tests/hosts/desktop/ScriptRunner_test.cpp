/*
 * Runs small text scripts against a headless host and checks what reaches the scene and what the
 * runner prints. A probe scene records touches and frames, and its describe() puts them into the
 * JSON line that a dump command writes. The fixture's run() parses the text, runs it, and returns
 * the exit status, the parsed dumps and the error text, so most tests are one script followed by
 * comparisons. Frame counts stand in for time, at 60 to the second.
 */
#include "hosts/headless/ScriptRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

// Records every touch it sees, in design units, and the frames it lived through.
class ProbeScene : public engine::Scene {
public:
    std::string getSceneName() const override { return "ProbeScene"; }
    void describe(nlohmann::json& out) const override {
        out["events"] = mEvents;
        out["frames"] = mFrames;
    }
    // The base init must succeed first, as the listener and the schedule are added to the scene it
    // sets up. The began handler accepts the touch by returning true, and the tests expect its
    // moves and its end to follow. An interval of 0 counts every frame the scene is updated in.
    bool init() override {
        if (!Scene::init()) return false;
        auto listener = std::make_unique<engine::TouchListener>();
        listener->onBegan = [this](const engine::Touch& t) {
            record("began", t);
            return true;
        };
        listener->onMoved = [this](const engine::Touch& t) { record("moved", t); };
        listener->onEnded = [this](const engine::Touch& t) { record("ended", t); };
        addTouchListener(std::move(listener));
        schedule([this](float) { ++mFrames; }, 0, "frames");
        return true;
    }
    std::vector<nlohmann::json> mEvents;
    int mFrames = 0;

private:
    void record(const char* what, const engine::Touch& t) {
        mEvents.push_back({what, t.getLocation().x, t.getLocation().y});
    }
};

// What one run left behind: a status of -1 if the script did not parse, one entry per dump command
// in order, and the text written to the error stream.
struct Outcome {
    int status;
    std::vector<nlohmann::json> dumps;
    std::string err;
};

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Options options;
        options.frameSize = engine::Size(360, 640);  // half the design size on each axis
        mHost = std::make_unique<HeadlessHost>(options);
        auto scene = std::make_unique<ProbeScene>();
        ASSERT_TRUE(scene->init());
        // Taken before the move below, which hands the scene to the host. The pointer is valid
        // only as long as the host keeps that scene.
        mScene = scene.get();
        mHost->runScene(std::move(scene));
    }
    void TearDown() override { mHost.reset(); }

    // Can be called more than once in a test: the host, its scene and its frame count carry on
    // from one run to the next, while the runner and its streams are new.
    Outcome run(const std::string& text, std::function<std::vector<int>()> sounds = {}) {
        std::string error;
        auto script = Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        std::ostringstream out, err;
        ScriptRunner runner(*mHost, out, err);
        if (sounds) runner.setSoundIdSource(std::move(sounds));
        // The braces matter: a braced list is evaluated from left to right, so err.str() is read
        // after the script has run. As arguments of an ordinary call the order would not be fixed
        // and the error text could come out empty.
        Outcome result{script ? runner.run(*script) : -1, {}, err.str()};
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) result.dumps.push_back(nlohmann::json::parse(line));
        return result;
    }

    std::unique_ptr<HeadlessHost> mHost;
    ProbeScene* mScene = nullptr;
};

}  // namespace

TEST_F(Runner, WaitStepsWholeSixtiethsOfASecond) {
    run("wait 0.5\nwait 0.01\nwait 0");
    EXPECT_EQ(mHost->frameCount(), 31);  // 30 + 0.6 rounded + 0
}

TEST_F(Runner, TouchesArriveInDesignUnitsFromWindowPixelsTopLeft) {
    // Pixels double and y turns over: tap 10 20 arrives at x = 10 * 2 = 20 and y = (640 - 20) * 2
    // = 1240. The frame count of 1 at the end is the tap's; down, move and up take no frame of
    // their own.
    const Outcome r = run("tap 10 20\ndown 0 640\nmove 180 320\nup 360 0\ndump");
    ASSERT_EQ(r.status, 0);
    const nlohmann::json expected = {
        {"began", 20, 1240}, {"ended", 20, 1240},  // tap: one frame between down and up
        {"began", 0, 0},     {"moved", 360, 640}, {"ended", 720, 1280},
    };
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["events"], expected);
    EXPECT_EQ(r.dumps[0]["scene"], "ProbeScene");
    EXPECT_EQ(mHost->frameCount(), 1);
}

TEST_F(Runner, DragMovesOncePerFrameOverItsTime) {
    // 0.1 s is 6 frames, so each move covers a sixth of the way: 360 / 6 = 60 to the right and 640
    // / 6 downwards in design units. JSON numbers compare exactly, which is why the expected y is
    // worked out in float.
    const Outcome r = run("drag 0 0 180 320 0.1\ndump");
    const auto& events = r.dumps.at(0)["events"];
    ASSERT_EQ(events.size(), 8u);  // began, 6 moves (0.1 s), ended
    EXPECT_EQ(events[0], (nlohmann::json{"began", 0, 1280}));
    EXPECT_EQ(events[1], (nlohmann::json{"moved", 60, 1280 - 640 / 6.0f}));
    EXPECT_EQ(events[6], (nlohmann::json{"moved", 360, 640}));
    EXPECT_EQ(events[7], (nlohmann::json{"ended", 360, 640}));
    EXPECT_EQ(mHost->frameCount(), 6);
}

TEST_F(Runner, DumpReportsSoundsStartedSinceTheLastDump) {
    std::vector<std::vector<int>> batches = {{3}, {}, {2, 3}};
    size_t next = 0;
    // The source is asked once for each dump. An extra call would shift the batches and a fourth
    // would run past the end of the vector.
    const Outcome r = run("dump\ndump\ndump", [&] { return batches[next++]; });
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["sounds"], nlohmann::json({3}));
    EXPECT_EQ(r.dumps[1]["sounds"], nlohmann::json::array());
    EXPECT_EQ(r.dumps[2]["sounds"], nlohmann::json({2, 3}));
}

TEST_F(Runner, BackgroundStopsTheClockAndQuitGoesAwayFirstThenEnds) {
    // 0.1 s before and 0.1 s after the background give 6 + 6 = 12 frames.
    const Outcome r = run("wait 0.1\nbackground\nwait 1\nforeground\nwait 0.1\ndump\nquit\ndump");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 1u) << "nothing runs after quit";
    EXPECT_EQ(r.dumps[0]["frames"], 12);  // the second spent away did not count
    EXPECT_FALSE(engine::Director::getInstance().isAnimating()) << "quit went to the background";
}

TEST_F(Runner, ScreenshotIsTheFrameSizeAndAnUnwritableOneStopsTheRun) {
    const auto dir = std::filesystem::temp_directory_path() / "lumorra_runner_shot";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "a.png").string();
    const std::string bad = (dir / "missing" / "b.png").string();
    // The first file can be written and the second cannot, its folder being absent. The run stops
    // there with status 1, so the dump on the third line prints nothing.
    const Outcome r = run("screenshot " + good + "\nscreenshot " + bad + "\ndump");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.dumps.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
    // A file name's escape bytes reach the terminal written out, not as escapes.
    const Outcome escaped = run("screenshot " + (dir / "missing" / "\x1b[2J.png").string());
    EXPECT_NE(escaped.err.find("\\x1b[2J.png"), std::string::npos) << escaped.err;
    EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos);
    SDL_Surface* shot = IMG_Load(good.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 640);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(dir);
}

TEST_F(Runner, TheGameEndingItselfEndsTheScript) {
    // Ends the game after about 30 frames, where the whole wait would take 600. The limit of 31
    // leaves one frame for rounding, and status 0 shows that such an end is no failure.
    mScene->schedule([](float) { engine::Director::getInstance().end(); }, 0.5f, "exit");
    const Outcome r = run("wait 10\ndump");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.dumps.empty());
    EXPECT_LE(mHost->frameCount(), 31);
}
