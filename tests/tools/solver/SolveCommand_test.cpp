// Runs `lumorra-solve` as a user would, then plays the script it wrote through the real game
// (`lumorra --headless --script`) and reads the game's own verdict from its last dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::quote;
using testsupport::slurp;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

class SolveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("lumorra_solve_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    Result run(const std::string& exe, const std::string& args) {
        const std::string command = "XDG_STATE_HOME='" + (mDir / "state").string() + "' '" + exe +
                                    "' " + args + " >'" + (mDir / "out.txt").string() + "' 2>'" +
                                    (mDir / "err.txt").string() + "' </dev/null";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(mDir / "out.txt");
        r.err = slurp(mDir / "err.txt");
        return r;
    }
    Result solve(const std::string& args) { return run(LUMORRA_SOLVE_EXE, args); }

    static json lastLine(const std::string& out) {
        std::istringstream lines(out);
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return json::parse(last, nullptr, false);
    }
    std::string path(const std::string& name) const { return (mDir / name).string(); }

    fs::path mDir;
};

// Every foundation of the dump full: thirteen cards in each of `count` piles.
bool allHome(const json& dump, int count) {
    const std::string goals = dump["piles"].value("Goals", "");
    int piles = 0, cards = 0, inPile = 0;
    bool ok = true;
    for (size_t i = 0; i <= goals.size(); ++i) {
        if (i == goals.size() || goals[i] == '#') {
            ok = ok && inPile == 13;
            ++piles;
            inPile = 0;
        } else if (goals[i] == ',') {
            continue;
        } else if (i == 0 || goals[i - 1] == '#' || goals[i - 1] == ',') {
            ++inPile;
            ++cards;
        }
    }
    return ok && piles == count && cards == 13 * count;
}

// For each mode, the first deal of a few seeds that the solver wins is played through the
// game on a different screen shape; the game must celebrate a win with every card home.
TEST_F(SolveCommand, WinningLinesWinInTheRealGame) {
    struct Case {
        const char* game;
        const char* deal;
        const char* size;
        int foundations;
        int tries;  // seeds 1..tries, until the search wins one (4-suit Spider rarely wins)
        int nodes;
    };
    const Case cases[] = {
        {"klondike", "winning", "411x846", 4, 8, 400000},
        {"klondike", "random", "1080x1920", 4, 8, 400000},
        {"spider1", "random", "720x1280", 8, 8, 400000},
        {"spider2", "random", "411x846", 8, 8, 400000},
        {"spider4", "random", "1000x1000", 8, 40, 150000},
        {"freecell", "random", "1080x2160", 4, 8, 400000},
        {"freecell", "winning", "1536x2048", 4, 8, 400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " " << c.deal << " on " << c.size);
        const std::string store = path(std::string(c.game) + ".sqlite3");
        const std::string script = path(std::string(c.game) + ".txt");
        bool won = false;
        for (int seed = 1; seed <= c.tries && !won; ++seed) {
            fs::remove(store);
            const Result r =
                solve(std::string("--game ") + c.game + " --deal " + c.deal + " --seed " +
                      std::to_string(seed) + " --write-store '" + store + "' --script '" + script +
                      "' --size " + c.size + " --nodes " + std::to_string(c.nodes));
            const json answer = lastLine(r.out);
            ASSERT_TRUE(answer.is_object()) << r.out << r.err;
            if (answer["result"] != "won") continue;
            ASSERT_EQ(r.status, 0) << r.err;
            won = true;
            const Result game = run(LUMORRA_EXE, "--headless --script '" + script + "' --store '" +
                                                     store + "' --size " + c.size);
            ASSERT_EQ(game.status, 0) << game.err;
            const json dump = lastLine(game.out);
            ASSERT_TRUE(dump.is_object()) << game.out;
            EXPECT_EQ(dump["playing"], false) << "seed " << seed;
            EXPECT_TRUE(allHome(dump, c.foundations)) << dump["piles"].dump();
        }
        EXPECT_TRUE(won) << "no deal won within the budget";
    }
}

// A saved game is read through the game's own reader, and refused when there is none.
TEST_F(SolveCommand, ReadsSavedGamesAndRefusesWhatIsNotThere) {
    const std::string store = path("saved.sqlite3");
    const Result dealt =
        solve("--game freecell --deal winning --seed 3 --write-store '" + store + "'");
    ASSERT_EQ(dealt.status, 0) << dealt.err;
    const Result again = solve("--game freecell --store '" + store + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lastLine(again.out)["result"], "won");
    EXPECT_EQ(lastLine(again.out)["moves"], lastLine(dealt.out)["moves"]);

    const Result other = solve("--game klondike --store '" + store + "'");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("no Basic Mode game in progress"), std::string::npos) << other.err;

    const Result missing = solve("--game freecell --store '" + path("none.sqlite3") + "'");
    EXPECT_EQ(missing.status, 1);
}

TEST_F(SolveCommand, RefusesBadRequests) {
    const char* bad[] = {
        "",
        "--game chess --deal random --seed 1",
        "--game klondike --ms-deal 5",
        "--game freecell --deal random",
        "--game freecell --deal random --seed 1 --ms-deal 2",
        "--game freecell --deal random --seed 1 --script x.txt",
        "--game freecell --deal random --seed 1 --script x.txt --size 10",
    };
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        const Result r = solve(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

// The classic deals: #11982 has no win with four free cells by the textbook rules.
TEST_F(SolveCommand, AnswersTheClassicDeals) {
    const Result lost = solve("--game freecell-textbook --ms-deal 11982");
    ASSERT_EQ(lost.status, 0) << lost.err;
    EXPECT_EQ(lastLine(lost.out)["result"], "lost");
    const Result won = solve("--game freecell-textbook --ms-deal 1");
    EXPECT_EQ(lastLine(won.out)["result"], "won");
}

// Textbook Klondike's "Random Deal" seed 281 is won in about 90 moves, but only if the waste's
// top card is not sent home as soon as it fits: taking it off the waste shifts the turns of
// three, so the card the win needs never comes to the top. A search that made that move by
// itself answered "lost".
TEST_F(SolveCommand, TextbookKlondikeKeepsTheWasteInItsTurns) {
    const Result r = solve("--game klondike-textbook --deal random --seed 281 --nodes 2000000");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLine(r.out)["result"], "won") << r.out;
}

// `--launch-seed N` is the deal a player gets from `lumorra --seed N` on first opening the
// mode, so its script needs no store: `lumorra --seed N` plays it from the main menu to a win.
TEST_F(SolveCommand, LaunchSeedIsThePlayersDeal) {
    const std::string script = path("launch.txt");
    const Result r = solve("--game klondike --launch-seed 7 --script '" + script +
                           "' --size 411x846 --nodes 400000");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(lastLine(r.out)["result"], "won") << r.out;
    const Result game = run(LUMORRA_EXE, "--headless --seed 7 --script '" + script + "'");
    ASSERT_EQ(game.status, 0) << game.err;
    const json dump = lastLine(game.out);
    EXPECT_EQ(dump["playing"], false);
    EXPECT_TRUE(allHome(dump, 4)) << dump["piles"].dump();

    const Result both = solve("--game klondike --launch-seed 7 --write-store x.sqlite3");
    EXPECT_EQ(both.status, 2);
}

}  // namespace
