// The real window on an X server of its own (Xvfb, 1366 x 768, a laptop's screen), driven
// with xdotool as a player's mouse and keyboard would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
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
        const std::string command =
            "Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>" +
            quote((mDir / "display").string()) + " >/dev/null 2>&1 & echo $! >" +
            quote((mDir / "xvfb.pid").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(waitFor([&] {
            return slurp(mDir / "display").find('\n') != std::string::npos;
        })) << "Xvfb did not start";
        mDisplay = ":" + slurp(mDir / "display").substr(0, slurp(mDir / "display").find('\n'));
    }
    void TearDown() override {
        if (mProgram > 0) kill(mProgram, SIGKILL);
        for (const char* helper : {"wm.pid", "weston.pid"}) {
            const std::string pid = slurp(mDir / helper);
            if (!pid.empty()) kill(std::stoi(pid), SIGTERM);
        }
        const std::string pid = slurp(mDir / "xvfb.pid");
        if (!pid.empty()) kill(std::stoi(pid), SIGTERM);
        fs::remove_all(mDir);
    }

    std::string store() const { return (mDir / "settings.sqlite3").string(); }

    // Openbox, a window manager as a desktop has one: frames with title bars, placement,
    // maximising. Waits until it manages the screen.
    void startWindowManager() {
        const std::string command = "DISPLAY=" + mDisplay +
                                    " openbox --sm-disable >/dev/null 2>&1 & echo $! >" +
                                    quote((mDir / "wm.pid").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(waitFor([&] {
            return xprop("-root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        })) << "openbox did not start";
        mManaged = true;
    }
    std::string xprop(const std::string& args) const { return run("xprop " + args); }
    // The window's _NET_WM_STATE line.
    std::string windowState() const { return xprop("-id " + mWindow + " _NET_WM_STATE"); }
    // "x,y" of the window's picture on the screen, as a player sees where it is.
    std::string position() const {
        const std::string geometry = xdotool("getwindowgeometry " + mWindow);
        const auto at = geometry.find("Position: ");
        if (at == std::string::npos) return geometry;
        return geometry.substr(at + 10, geometry.find(' ', at + 10) - at - 10);
    }
    std::string geometry() const {
        const std::string all = xdotool("getwindowgeometry " + mWindow);
        const auto at = all.find("Geometry: ");
        return at == std::string::npos ? all : all.substr(at + 10, all.find('\n', at) - at - 10);
    }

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

    std::string xdotool(const std::string& args) const { return run("xdotool " + args); }
    // Runs an X client on the test's display; its output, empty when it failed.
    std::string run(const std::string& client) const {
        const std::string command = "DISPLAY=" + mDisplay + " " + client + " >" +
                                    quote((mDir / "client.txt").string()) + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        return slurp(mDir / "client.txt");
    }
    void click(int x, int y) {
        xdotool("mousemove --window " + mWindow + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    void key(const std::string& name) {
        // The keyboard goes to the window: without a window manager nobody gives it to a
        // new window, and a window manager is asked rather than bypassed.
        xdotool((mManaged ? "windowactivate --sync " : "windowfocus --sync ") + mWindow);
        xdotool("key " + name);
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
    bool mManaged = false;  // openbox runs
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

TEST_F(Window, ItOpensWhereItWasLeftStartAfterStartWithAndWithoutAWindowManager) {
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "no window manager");
        if (managed) startWindowManager();
        fs::remove(store());
        start("");
        xdotool("windowmove " + mWindow + " 200 50");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string left = position();
        ASSERT_NE(left, "");
        key("ctrl+q");
        ASSERT_EQ(finished(), 0) << slurp(mDir / "err.txt");
        // Before, each start came back a title bar's height lower than the last.
        for (int again = 1; again <= 3; ++again) {
            start("");
            EXPECT_EQ(position(), left) << "start " << again;
            EXPECT_EQ(geometry(), "336x691");
            key("ctrl+q");
            ASSERT_EQ(finished(), 0) << slurp(mDir / "err.txt");
        }
    }
}

TEST_F(Window, AStoredPlacementThatWouldNotShowOpensTheFirstWindowInstead) {
    // Each would open too large, or with only a sliver on the 1366 x 768 screen (or, for
    // numbers near the int maximum, overflow while being checked).
    for (const char* placement :
         {"2147483647,0,700,700", "0,2147483647,700,700", "0,0,16384,700", "10,10,411,806",
          "1302,0,336,691", "-347,0,411,700", "0,700,336,691"}) {
        SCOPED_TRACE(placement);
        fs::remove(store());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "INSERT INTO settings VALUES('kKeyDesktopWindow', '" +
            std::string(placement) + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        start("");
        EXPECT_EQ(geometry(), "336x691") << "the first window's size";
        const std::string at = position();
        const auto comma = at.find(',');
        ASSERT_NE(comma, std::string::npos) << at;
        const int x = std::stoi(at.substr(0, comma)), y = std::stoi(at.substr(comma + 1));
        EXPECT_TRUE(x >= 0 && y >= 0 && x + 336 <= 1366 && y + 691 <= 768) << at;
        key("ctrl+q");
        ASSERT_EQ(finished(), 0) << slurp(mDir / "err.txt");
    }
}

TEST_F(Window, TheTitleBarAndTaskBarShowTheGamesIcon) {
    start("");
    // _NET_WM_ICON: width, height, then that many ARGB pixels.
    const std::string icon = xprop("-id " + mWindow + " -f _NET_WM_ICON 32c _NET_WM_ICON");
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL) = 128, 128, "), std::string::npos)
        << icon.substr(0, 200);
    EXPECT_EQ(std::count(icon.begin(), icon.end(), ','), 2 + 128 * 128 - 1);
    key("ctrl+q");
    EXPECT_EQ(finished(), 0);
}

TEST_F(Window, AMaximisedWindowStaysMaximisedThroughFullScreenAndTheNextStart) {
    startWindowManager();
    start("");
    const std::string normal = geometry();
    const auto stateHas = [&](const std::string& what) {
        return waitFor([&] { return windowState().find(what) != std::string::npos; }, 5);
    };
    run("wmctrl -i -r " + mWindow + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(stateHas("_NET_WM_STATE_MAXIMIZED_HORZ")) << windowState();
    key("F11");
    ASSERT_TRUE(stateHas("_NET_WM_STATE_FULLSCREEN")) << windowState();
    key("F11");
    EXPECT_TRUE(stateHas("_NET_WM_STATE_MAXIMIZED_HORZ")) << "back as it was: " << windowState();
    key("ctrl+q");
    ASSERT_EQ(finished(), 0) << slurp(mDir / "err.txt");
    EXPECT_EQ(stored(store(), "kKeyDesktopWindowMaximized"), "1");

    start("");
    EXPECT_TRUE(stateHas("_NET_WM_STATE_MAXIMIZED_HORZ")) << windowState();
    // Restoring it gives back the window it was before it was maximised.
    run("wmctrl -i -r " + mWindow + " -b remove,maximized_vert,maximized_horz");
    EXPECT_TRUE(waitFor([&] { return geometry() == normal; }, 5)) << geometry();
    key("ctrl+q");
    ASSERT_EQ(finished(), 0) << slurp(mDir / "err.txt");
    EXPECT_EQ(stored(store(), "kKeyDesktopWindowMaximized"), "0");
}

TEST_F(Window, OnAWaylandCompositorWithoutAGpuTheGameDrawsAndNothingComplains) {
    // Weston nested in the test's X server, drawing in software as a machine without a GPU
    // render node would; the game talks to it alone (no DISPLAY).
    // A short folder of its own: a socket's path may not pass 108 bytes.
    char folder[] = "/tmp/lumorra-wl-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path runtime = folder;
    struct Cleanup {
        fs::path path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup{runtime};
    const std::string weston = "DISPLAY=" + mDisplay +
                               " XDG_RUNTIME_DIR=" + quote(runtime.string()) +
                               " weston --backend=x11-backend.so --use-pixman --idle-time=0"
                               " --socket=lumorra-test --width=1366 --height=768 >" +
                               quote((mDir / "weston.txt").string()) + " 2>&1 & echo $! >" +
                               quote((mDir / "weston.pid").string());
    ASSERT_EQ(std::system(weston.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(runtime / "lumorra-test.lock"); }))
        << slurp(mDir / "weston.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // SDL's Wayland backend loads libwayland-client and libdecor at run time and unloads them
    // at exit, so a sanitizer build's leak check finds their allocations in a module it can
    // no longer name, and no suppression can match them: leak checking is off for this one
    // run (every other test still checks our own code for leaks).
    const std::string command =
        "exec env -u DISPLAY -u SDL_RENDER_DRIVER ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR=" +
        quote(runtime.string()) +
        " WAYLAND_DISPLAY=lumorra-test SDL_VIDEODRIVER=wayland LUMORRA_REPORT_STARTUP=1"
        " XDG_STATE_HOME=" +
        quote((mDir / "state").string()) + " " + quote(LUMORRA_EXE) + " --mute --store " +
        quote(store()) + " >" + quote((mDir / "out.txt").string()) + " 2>" +
        quote((mDir / "err.txt").string()) + " </dev/null";
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    const bool drawn = waitFor(
        [&] { return slurp(mDir / "err.txt").find("first frame drawn") != std::string::npos; });
    kill(child, SIGTERM);  // as a session ending: the game saves and quits
    int raw = 0;
    const bool ended = waitFor([&] { return waitpid(child, &raw, WNOHANG) == child; });
    if (!ended) kill(child, SIGKILL);
    const std::string err = slurp(mDir / "err.txt");
    EXPECT_TRUE(drawn) << err;
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;
    EXPECT_EQ(err.find("cannot draw"), std::string::npos) << err;
    EXPECT_EQ(err.find("xkbcommon"), std::string::npos) << err;
}

namespace {

// The screen as `xwd -root` writes it: a big-endian header of 25 words, the colour map,
// then rows of pixels.
struct Screen {
    int width = 0, height = 0, bytesPerPixel = 0, bytesPerLine = 0;
    bool lsbFirst = true;
    std::string bytes;
    size_t start = 0;
    bool read(const std::string& file) {
        bytes = slurp(file);
        if (bytes.size() < 100) return false;
        auto word = [&](int i) {
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b) v = v << 8 | uint8_t(bytes[size_t(i) * 4 + size_t(b)]);
            return v;
        };
        width = int(word(4));
        height = int(word(5));
        lsbFirst = word(7) == 0;
        bytesPerPixel = int(word(11)) / 8;
        bytesPerLine = int(word(12));
        start = size_t(word(0)) + size_t(word(19)) * 12;
        return bytesPerPixel >= 3 && bytes.size() >= start + size_t(bytesPerLine) * size_t(height);
    }
    // Red, green and blue at (x, y).
    std::array<int, 3> at(int x, int y) const {
        const size_t p =
            start + size_t(y) * size_t(bytesPerLine) + size_t(x) * size_t(bytesPerPixel);
        const auto byte = [&](size_t i) { return int(uint8_t(bytes[p + i])); };
        if (lsbFirst) return {byte(2), byte(1), byte(0)};
        return {byte(size_t(bytesPerPixel) - 3), byte(size_t(bytesPerPixel) - 2),
                byte(size_t(bytesPerPixel) - 1)};
    }
};

}  // namespace

TEST_F(Window, TheFeltAroundTheFrameContinuesTheTablesFeltWithoutASeam) {
    start("--size 1000x700");
    const std::string at = position();
    const int x0 = std::stoi(at), y0 = std::stoi(at.substr(at.find(',') + 1));
    ASSERT_EQ(run("xwd -root -silent -out " + quote((mDir / "screen.xwd").string())), "");
    Screen screen;
    ASSERT_TRUE(screen.read((mDir / "screen.xwd").string()));
    // The frame: 438 x 700 at x = 281 in the window (as in the test above). Across each of
    // its side edges the colour changes no more than the felt's own grain does, where a flat
    // colour around it stood out by some 45 levels of green.
    const int edges[] = {x0 + 281, x0 + 281 + 438 - 1};
    int rows = 0, smooth = 0;
    for (int y = y0 + 20; y < y0 + 680; y += 10) {
        for (const int edge : edges) {
            const int outside = edge == edges[0] ? edge - 1 : edge + 1;
            const auto a = screen.at(outside, y), b = screen.at(edge, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            ++rows;
            if (worst <= 10) ++smooth;
        }
    }
    EXPECT_GE(smooth * 10, rows * 9) << smooth << " of " << rows << " edge points are smooth";
    key("ctrl+q");
    EXPECT_EQ(finished(), 0);
}
