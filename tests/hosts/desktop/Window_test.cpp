// The real window on an X server of its own (Xvfb, 1366 x 768, a laptop's screen), driven
// with xdotool as a player's mouse and keyboard would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using testsupport::quote;
using testsupport::slurp;

namespace {

// Waits (up to a generous bound, so a hang fails instead of blocking) for `ready`.
template <class F>
bool waitFor(F ready, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("lumorra_window_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        // Xvfb picks a free display and writes its number to fd 3.
        const std::string command = "Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>" +
                                    quote((mDir / "display").string()) +
                                    " >/dev/null 2>&1 & echo $! >" +
                                    quote((mDir / "xvfb.pid").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(waitFor([&] {
            return slurp(mDir / "display").find('\n') != std::string::npos;
        })) << "Xvfb did not start";
        mDisplay = ":" + slurp(mDir / "display").substr(0, slurp(mDir / "display").find('\n'));
    }
    void TearDown() override {
        if (mProgram > 0) kill(mProgram, SIGKILL);
        const std::string pid = slurp(mDir / "xvfb.pid");
        if (!pid.empty()) kill(std::stoi(pid), SIGTERM);
        fs::remove_all(mDir);
    }

    std::string store() const { return (mDir / "settings.sqlite3").string(); }

    // Starts the program in the background and waits for its window.
    void start(const std::string& args) {
        const std::string command =
            "DISPLAY=" + mDisplay + " XDG_STATE_HOME=" + quote((mDir / "state").string()) + " " +
            quote(LUMORRA_EXE) + " --store " + quote(store()) + " " + args + " >" +
            quote((mDir / "out.txt").string()) + " 2>" + quote((mDir / "err.txt").string()) +
            " </dev/null; echo $? >" + quote((mDir / "status").string());
        const pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        mProgram = child;
        ASSERT_TRUE(waitFor([&] {
            mWindow = xdotool("search --name '^Lumorra$'");
            return !mWindow.empty();
        })) << slurp(mDir / "err.txt");
        mWindow = mWindow.substr(0, mWindow.find('\n'));
        // The first frame is drawn once the window is mapped.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    std::string xdotool(const std::string& args) const {
        const std::string command = "DISPLAY=" + mDisplay + " xdotool " + args + " >" +
                                    quote((mDir / "xdotool.txt").string()) + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        return slurp(mDir / "xdotool.txt");
    }
    void click(int x, int y) {
        xdotool("mousemove --window " + mWindow + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    void key(const std::string& name) {
        xdotool("key --window " + mWindow + " " + name);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // Waits for the program to end; its exit status.
    int finished() {
        int raw = 0;
        const bool ended = waitFor([&] { return waitpid(mProgram, &raw, WNOHANG) == mProgram; });
        mProgram = 0;
        if (!ended) return -1;
        const std::string status = slurp(mDir / "status");
        return status.empty() ? -1 : std::stoi(status);
    }
    std::string log() const { return slurp(mDir / "state" / "lumorra" / "lumorra.log"); }
    // Whether the log says `line` within a generous while (a loaded machine is slow).
    bool logSays(const std::string& line) const {
        return waitFor([&] { return log().find(line) != std::string::npos; }, 10);
    }

    static std::string stored(const std::string& file, const std::string& key) {
        return testsupport::storedValue(file, key);
    }

    fs::path mDir;
    std::string mDisplay;
    std::string mWindow;
    pid_t mProgram = 0;
};

// Where "Basic Mode" (design 360, 835) is in a frame at `x0`, `y0` of `w` x `h` pixels.
int basicModeX(int x0, int w) { return x0 + w / 2; }
int basicModeY(int y0, int h) { return y0 + int(h * (1280.0 - 835.0) / 1280.0); }

}  // namespace

TEST_F(Window, TheFirstWindowFitsALaptopScreenAndTheKeysPlay) {
    start("");
    // 90 % of the 768-pixel screen, in the phone's shape.
    const std::string geometry = xdotool("getwindowgeometry " + mWindow);
    EXPECT_NE(geometry.find("Geometry: 336x691"), std::string::npos) << geometry;

    click(basicModeX(0, 336), basicModeY(0, 691));
    EXPECT_TRUE(logSays("mVec52Cards.size : 52")) << "the game is dealt";
    key("n");  // "Random Deal"
    EXPECT_TRUE(logSays("mVec52Cards.size ran : 52")) << log();
    key("ctrl+q");
    EXPECT_EQ(finished(), 0);
    EXPECT_EQ(slurp(mDir / "err.txt"), "") << "a plain start prints nothing";
    EXPECT_EQ(slurp(mDir / "out.txt"), "");
    EXPECT_EQ(stored(store(), "kKeyPlaying"), "1") << "quitting saved the game";
    const std::string placement = stored(store(), "kKeyDesktopWindow");
    EXPECT_NE(placement.find(",336,691"), std::string::npos) << placement;
}

TEST_F(Window, AWideWindowShowsTheFrameCentredAndTheFeltTakesNoTouches) {
    start("--size 1000x700");
    // The frame: 1.6 times as high as wide, centred: 438 x 700 at x = 281.
    click(100, basicModeY(0, 700));  // on the felt, level with "Basic Mode"
    EXPECT_EQ(log().find("mVec52Cards.size"), std::string::npos) << "the felt did nothing";
    click(basicModeX(281, 438), basicModeY(0, 700));
    EXPECT_TRUE(logSays("mVec52Cards.size : 52")) << log();
    key("Escape");  // "Back": the game is stored on the way to the menu
    EXPECT_TRUE(waitFor([&] { return stored(store(), "kKeyPlaying") == "1"; }, 10));
    key("ctrl+w");
    EXPECT_EQ(finished(), 0) << slurp(mDir / "err.txt");
    EXPECT_EQ(stored(store(), "kKeyDesktopWindow"), "") << "--size is not kept";
}

TEST_F(Window, ABackgroundSaveThatFailsTwiceIsToldInAToastAndKeptForLater) {
    start("");
    click(basicModeX(0, 336), basicModeY(0, 691));
    ASSERT_TRUE(logSays("mVec52Cards.size : 52")) << "the game is dealt";
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Hiding the window sends the game to the background, showing it brings it back.
    xdotool("windowunmap --sync " + mWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(logSays("the game could not be saved (database is locked)")) << log();
    EXPECT_EQ(log().find("Could not save the game"), std::string::npos) << "not after one try";
    xdotool("windowmap --sync " + mWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(logSays("saving failed again (database is locked): \"Could not save the game\""))
        << log();
    // Once the other program lets go, what was not written is written at the end.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    key("ctrl+q");
    EXPECT_EQ(finished(), 0) << slurp(mDir / "err.txt");
    EXPECT_EQ(stored(store(), "kKeyPlaying"), "1");
}

TEST_F(Window, ASaveThatFailsWhenThePlayerQuitsEndsWithStatus1AndOneLine) {
    start("");
    click(basicModeX(0, 336), basicModeY(0, 691));
    ASSERT_TRUE(logSays("mVec52Cards.size : 52")) << "the game is dealt";
    // Another program reading the database holds it: the game cannot be written.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    key("ctrl+q");
    const int status = finished();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(slurp(mDir / "err.txt"), "lumorra: could not save the game: database is locked\n");
}
