// Runs the built `lumorra` command as a user would and checks what it prints, its exit
// status and the settings database it leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "hosts/desktop/StoreLock.h"
#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::quote;
using testsupport::slurp;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
    std::vector<json> dumps;
};

class Command : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("lumorra_cmd_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    // `env` goes before the command (for example "DISPLAY= "); the script, if any, is passed
    // through a file.
    Result run(const std::string& args, const std::string& script = "",
               const std::string& env = "") {
        // The program's log goes to the test's folder, not the user's.
        std::string command = "XDG_STATE_HOME=" + quote((mDir / "state").string()) + " " + env +
                              quote(LUMORRA_EXE) + " " + args;
        if (!script.empty()) {
            std::ofstream(mDir / "script.txt") << script;
            command += " --script " + quote((mDir / "script.txt").string());
        }
        command += " >" + quote((mDir / "out.txt").string()) + " 2>" +
                   quote((mDir / "err.txt").string()) + " </dev/null";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(mDir / "out.txt");
        r.err = slurp(mDir / "err.txt");
        std::istringstream lines(r.out);
        std::string line;
        while (std::getline(lines, line)) r.dumps.push_back(json::parse(line, nullptr, false));
        return r;
    }

    std::string store(const std::string& name = "settings.sqlite3") const {
        return (mDir / name).string();
    }

    // Reads one stored value as text; empty when the key is not there.
    static std::string stored(const std::string& file, const std::string& key) {
        return testsupport::storedValue(file, key);
    }

    fs::path mDir;
};

// The "Basic Mode" button's centre, (360, 835) in design units, in pixels of the default
// 411 x 846 frame.
const char* kTapBasicMode = "tap 205.7 294.0\n";

const std::string kNoDisplay =
    "lumorra: no display to open the window on (no X11 or Wayland session); a session "
    "without one runs with --headless --script FILE\n";

}  // namespace

TEST_F(Command, ScriptedSessionDumpsTheScenesAndQuitSavesTheGame) {
    const Result r = run("--headless --seed 5 --store " + quote(store()),
                         std::string("dump\n") + kTapBasicMode + "wait 1\ndump\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;

    const json& menu = r.dumps[0];
    EXPECT_EQ(menu["scene"], "MainMenu");
    ASSERT_EQ(menu["buttons"].size(), 8u);
    EXPECT_EQ(menu["buttons"][0]["text"], "Basic Mode");
    EXPECT_EQ(menu["buttons"][6]["text"], "Statistics");
    EXPECT_EQ(menu["buttons"][7]["text"], "Settings");
    EXPECT_EQ(menu["sounds"], json::array());

    const json& game = r.dumps[1];
    EXPECT_EQ(game["scene"], "SolitaireScene");
    EXPECT_EQ(game["sounds"], json({3})) << "the button's sound";
    for (const char* field : {"score", "moves", "seconds", "playing", "undoOpacity", "hintOpacity",
                              "hint", "toasts", "piles", "cardFaces", "largeCorners"}) {
        EXPECT_TRUE(game.contains(field)) << field;
    }
    EXPECT_TRUE(game["piles"].contains("7Cols"));

    // quit is closing the window: the game in progress went to the store first.
    EXPECT_EQ(stored(store(), "kKeyPlaying"), "1");
    EXPECT_FALSE(stored(store(), "kKey7Cols").empty());
}

// The window pixels (411 x 846 frame) of the dumped button showing `text`.
std::string tapOn(const json& dump, const std::string& text) {
    for (const json& b : dump["buttons"]) {
        if (b["text"] != text) continue;
        const double x = b["x"].get<double>() * 411.42856 / 720;
        const double y = (1280 - b["y"].get<double>()) * 845.7143 / 1280;
        return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    ADD_FAILURE() << "no button \"" << text << "\" in " << dump.dump();
    return "";
}

// The Settings screen through the program: a tap changes a setting, the store keeps it, and
// the next session (a restart) shows the game and the screen in the chosen look.
TEST_F(Command, SettingsChosenByTouchAreKeptForTheNextSession) {
    const Result look = run("--headless --seed 5 --store " + quote(store()), "dump\nquit\n");
    ASSERT_EQ(look.dumps.size(), 1u) << look.err;
    const std::string openSettings = tapOn(look.dumps[0], "Settings");
    const Result first = run("--headless --seed 5 --store " + quote(store()),
                             "wait 0.5\n" + openSettings + "wait 0.5\ndump\nquit\n");
    ASSERT_EQ(first.dumps.size(), 1u) << first.err;
    const json& screen = first.dumps[0];
    EXPECT_EQ(screen["scene"], "SettingsScene");
    EXPECT_EQ(screen["settings"], json({{"sound", true},
                                        {"cardFaces", "classic"},
                                        {"largeCorners", false},
                                        {"finishButton", true},
                                        {"noWinningLineNotice", true}}));
    const std::string script = "wait 0.5\n" + openSettings + "wait 0.5\n" +
                               tapOn(screen, "Card faces: Classic") + "wait 0.2\n" +
                               tapOn(screen, "Large corners: Off") + "wait 0.2\n" +
                               tapOn(screen, "Sound: On") + "wait 0.2\ndump\nquit\n";
    const Result changed = run("--headless --seed 5 --store " + quote(store()), script);
    ASSERT_EQ(changed.dumps.size(), 1u) << changed.err;
    EXPECT_EQ(changed.dumps[0]["settings"], json({{"sound", false},
                                                  {"cardFaces", "four-colour"},
                                                  {"largeCorners", true},
                                                  {"finishButton", true},
                                                  {"noWinningLineNotice", true}}));
    EXPECT_EQ(stored(store(), "kKeyCardFaces"), "four-colour");

    const Result again =
        run("--headless --seed 5 --store " + quote(store()),
            "wait 0.5\n" + openSettings + "wait 0.5\ndump\n" + tapOn(changed.dumps[0], "Back") +
                "wait 0.5\n" + kTapBasicMode + "wait 1\ndump\nquit\n");
    ASSERT_EQ(again.dumps.size(), 2u) << again.err;
    EXPECT_EQ(again.dumps[0]["settings"], changed.dumps[0]["settings"]);
    EXPECT_EQ(again.dumps[1]["scene"], "SolitaireScene");
    EXPECT_EQ(again.dumps[1]["cardFaces"], "four-colour");
    EXPECT_EQ(again.dumps[1]["largeCorners"], true);
    EXPECT_EQ(again.dumps[1]["sounds"], json::array()) << "sound stays off";
}

TEST_F(Command, SameSeedSameSessionDifferentSeedDifferentDeal) {
    const std::string script = std::string(kTapBasicMode) + "wait 0.5\ndump\nscreenshot " +
                               (mDir / "shot.png").string() + "\n";
    auto session = [&](const std::string& seed, const std::string& name) {
        Result r =
            run("--headless --mute --seed " + seed + " --store " + quote(store(name)), script);
        EXPECT_EQ(r.status, 0) << r.err;
        fs::rename(mDir / "shot.png", mDir / (name + ".png"));
        return r;
    };
    const Result a = session("11", "a");
    const Result b = session("11", "b");
    const Result c = session("12", "c");
    ASSERT_EQ(a.dumps.size(), 1u);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(slurp(mDir / "a.png"), slurp(mDir / "b.png"));
    EXPECT_GT(fs::file_size(mDir / "a.png"), 1000u);
    EXPECT_NE(a.dumps[0]["piles"], c.dumps.at(0)["piles"]);
    EXPECT_EQ(a.dumps[0]["sounds"], json::array()) << "--mute";
}

TEST_F(Command, BadInputGetsOneLineAndTheRightStatusBeforeAnythingIsStored) {
    std::ofstream(mDir / "plain-file") << "x";
    const std::string blocked = (mDir / "plain-file" / "lumorra" / "settings.sqlite3").string();
    struct Case {
        std::string args;
        std::string script;
        std::string env;
        int status;
        std::string err;  // the whole of stderr
    };
    const Case cases[] = {
        {"--headless", "dump\njump 1 2\n", "", 2, "line 2: unknown command 'jump'\n"},
        {"--fly", "", "", 2, "lumorra: unknown option '--fly' (try --help)\n"},
        {"--size 10", "", "", 2,
         "lumorra: --size needs WIDTHxHEIGHT in pixels, each 1 to 16384 (for example 411x846)\n"},
        {"--headless --script " + quote((mDir / "absent.txt").string()), "", "", 2,
         "lumorra: cannot read the script " + (mDir / "absent.txt").string() + "\n"},
        {"--headless --script " + quote(mDir.string()), "", "", 2,
         "lumorra: cannot read the script " + mDir.string() + ": it is a folder\n"},
        // No line end ever: refused at the first long line, not read to the end of memory.
        {"--headless --script /dev/zero", "", "", 2, "line 1: longer than 8192 characters\n"},
        {"--headless --assets " + quote((mDir / "nowhere").string()), "quit\n", "", 2,
         "lumorra: --assets: no folder " + (mDir / "nowhere").string() + "\n"},
        // Without a display nothing else is tried, not even the store.
        {"--store " + quote(blocked), "", "DISPLAY= WAYLAND_DISPLAY= ", 1, kNoDisplay},
        {"--headless --store " + quote(blocked), "quit\n", "", 1,
         "lumorra: cannot create the folder " + (mDir / "plain-file" / "lumorra").string() +
             " for the settings store: Not a directory\n"},
    };
    for (const Case& c : cases) {
        const bool defaultStore = c.args.find("--store") == std::string::npos;
        // Keep the default store out of the user's real data folder.
        const std::string env = c.env + "XDG_DATA_HOME=" + quote((mDir / "xdg").string()) + " ";
        const Result r = run(c.args, c.script, env);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        if (defaultStore) {
            EXPECT_FALSE(fs::exists(mDir / "xdg")) << c.args;
        }
    }
}

TEST_F(Command, HelpAndVersion) {
    Result r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--size WxH", "--store FILE", "--assets DIR", "--mute", "--seed N",
                               "--headless", "--script FILE|-", "--help", "--version"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run("-h").out, r.out) << "-h is --help";
    r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("lumorra ", 0), 0u) << r.out;
}

TEST_F(Command, ASecondCopyOnTheSameStoreSaysSoAndLeavesItAlone) {
    // The first copy (here the test itself) holds the store's lock.
    auto first = std::make_unique<StoreLock>();
    std::string error;
    ASSERT_EQ(first->acquire(store(), error), StoreLock::Result::Held) << error;
    Result r = run("--headless --store " + quote(store()), std::string(kTapBasicMode) + "quit\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "lumorra: another copy of lumorra is using the settings store " + store() + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(stored(store(), "kKeyPlaying"), "") << "nothing written";
    // Once the first copy has gone, the store is free again.
    first.reset();
    r = run("--headless --store " + quote(store()), std::string(kTapBasicMode) + "quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(stored(store(), "kKeyPlaying"), "1");
}

TEST_F(Command, AnUnreadableStoreIsKeptAsideAndThePlayerToldOnce) {
    const std::string told = "Your saved games could not be read; a copy was kept";
    const fs::path stranger = mDir / "notes.txt";
    std::ofstream(stranger) << "someone's notes\n";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
    };
    const Case cases[] = {
        {"a text file", [](const std::string& at) { std::ofstream(at) << "not a database\n"; }},
        {"a table with other columns",
         [](const std::string& at) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"a link to a text file", [&](const std::string& at) { fs::create_symlink(stranger, at); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = store("case" + std::to_string(n++) + ".sqlite3");
        c.plant(at);
        const std::string before = slurp(at);
        Result r = run("--headless --mute --store " + quote(at), "dump\nquit\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << r.out;
        const json toasts = r.dumps[0]["toasts"];
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), told), 1) << toasts.dump();
        // The copy is kept whole beside the new store, and the next start is quiet.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(mDir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(fs::path(at).filename().string() + ".damaged-", 0) != 0) continue;
            ++kept;
            EXPECT_EQ(slurp(entry.path()), before) << name;
        }
        EXPECT_EQ(kept, 1);
        r = run("--headless --mute --store " + quote(at), "dump\nquit\n");
        ASSERT_EQ(r.dumps.size(), 1u) << r.out;
        EXPECT_EQ(r.dumps[0]["toasts"], json::array()) << "told once";
    }
    EXPECT_EQ(slurp(stranger), "someone's notes\n") << "the link's target is untouched";
}

TEST_F(Command, HeadlessWithoutStoreLeavesTheSavedGamesAlone) {
    const fs::path xdg = mDir / "data home";
    const fs::path tmp = mDir / "tmp";
    fs::create_directories(tmp);
    const Result r =
        run("--headless", std::string(kTapBasicMode) + "quit\n",
            "XDG_DATA_HOME=" + quote(xdg.string()) + " TMPDIR=" + quote(tmp.string()) + " ");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(xdg));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the session's own store is gone";
}

TEST_F(Command, PlainStartPrintsNothingTheLogGoesToItsFile) {
    const std::string script = std::string(kTapBasicMode) + "quit\n";
    const fs::path log = mDir / "state" / "lumorra" / "lumorra.log";
    Result r = run("--headless --mute", script);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(slurp(log).find(" ads: start\n"), std::string::npos) << slurp(log);

    r = run("--headless --mute --verbose", script);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("ads: start\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "log lines never mix with the dump lines";
}

TEST_F(Command, NoDisplayIsOneLineAndStatus1BeforeAnythingElse) {
    struct Case {
        std::string env;
        bool sayNoDisplay;  // else SDL's own reason, still on one line
    };
    const Case cases[] = {
        {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= ", true},
        // SDL's stand-ins for a display would draw where nobody sees it.
        {"SDL_VIDEODRIVER=offscreen ", true},
        {"SDL_VIDEODRIVER=dummy ", true},
        {"DISPLAY=:1999 WAYLAND_DISPLAY= SDL_VIDEODRIVER= ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // `timeout` only turns "runs on unseen forever" into a failure instead of a hang.
        const Result r = run("--store " + quote(store()), "", c.env + "timeout 20 ");
        EXPECT_EQ(r.status, 1);
        if (c.sayNoDisplay) {
            EXPECT_EQ(r.err, kNoDisplay);
        } else {
            EXPECT_EQ(r.err.rfind("lumorra: ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
        EXPECT_FALSE(fs::exists(store())) << "nothing stored";
    }
}

TEST_F(Command, SaveThatFailsAtQuitIsReportedWithStatus1) {
    ASSERT_EQ(
        run("--headless --store " + quote(store()), std::string(kTapBasicMode) + "quit\n").status,
        0);
    // Another program reading the database holds it: our writes cannot be committed.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const Result r =
        run("--headless --store " + quote(store()), std::string(kTapBasicMode) + "quit\n");
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("lumorra: could not save the game in " + store() + ": database is locked\n"),
        std::string::npos)
        << r.err;
}

// Every row of a settings database.
static std::map<std::string, std::string> rows(const std::string& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a journal a failed save left behind is rolled back.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* value = sqlite3_column_text(st, 1);
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    value ? reinterpret_cast<const char*>(value) : "";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Every write, sync, lock and file delete of a whole session (the store opened, a new deal,
// the game saved at quit) fails in turn inside the program, through a fault VFS preloaded
// into it. The exit status is 0 only when the new game was stored; the store holds the game
// from before the session or the new one, never a mix.
TEST_F(Command, AFaultAtAnyPointOfASessionReachesTheExitStatus) {
    // "Random Deal" at (210, 50) in design units, in pixels of the default frame.
    const std::string session =
        std::string(kTapBasicMode) + "wait 1\ntap 119.9 813.0\nwait 1\nquit\n";
    ASSERT_EQ(run("--headless --seed 1 --store " + quote(store("old.sqlite3")),
                  std::string(kTapBasicMode) + "quit\n")
                  .status,
              0);
    const auto oldGame = rows(store("old.sqlite3"));
    ASSERT_FALSE(oldGame.empty());

    // ASan wants to be first among the libraries; the preloaded shim comes before it.
    const std::string preload =
        "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + quote(LUMORRA_FAULT_VFS) + " ";
    auto session_run = [&](const std::string& file, const std::string& env) {
        fs::remove(file + "-journal");  // what an earlier run left must not roll onto this one
        fs::copy_file(store("old.sqlite3"), file, fs::copy_options::overwrite_existing);
        return run("--headless --seed 2 --store " + quote(file), session, preload + env);
    };
    const std::string counts = (mDir / "counts.txt").string();
    ASSERT_EQ(
        session_run(store("clean.sqlite3"), "LUMORRA_FAULT_COUNTS=" + quote(counts) + " ").status,
        0);
    const auto newGame = rows(store("clean.sqlite3"));
    ASSERT_NE(newGame, oldGame);

    std::ifstream in(counts);
    std::string kind;
    int calls = 0, injected = 0, reported = 0;
    while (in >> kind >> calls) {
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(kind + " " + std::to_string(at) + " of " + std::to_string(calls));
            const std::string file = store("fault.sqlite3");
            const Result r =
                session_run(file, "LUMORRA_FAULT=" + kind + ":" + std::to_string(at) + " ");
            ++injected;
            const auto game = rows(file);
            if (r.status == 0) {
                EXPECT_EQ(game, newGame) << "exit status 0 without the new game stored";
            } else {
                ++reported;
                EXPECT_EQ(r.status, 1) << r.err;
                EXPECT_TRUE(game == oldGame || game == newGame)
                    << "a mix of two games: " << ::testing::PrintToString(game);
                EXPECT_NE(r.err.find("lumorra: "), std::string::npos) << r.err;
            }
        }
    }
    EXPECT_GT(injected, 0);
    std::printf("faults injected into the program: %d, reported by the exit status: %d\n", injected,
                reported);
}
