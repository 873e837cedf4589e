// Saves that fail part-way: a VFS shim over the default one makes SQLite's N-th write, sync,
// lock, truncate or file delete fail, for every N a save reaches. After each, the store
// opened again must hold the game from before the save or the new one, never a mix, and the
// failing flush() must have said so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/FaultVfs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using namespace faultvfs;

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install());  // the store's default VFS now
        gFaults.reset();

        std::string pattern = (fs::temp_directory_path() / "lumorra-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        uninstall();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // A saved game: the nine keys a game writes, all of one generation.
    static void writeGame(SettingsStore& store, const std::string& generation) {
        store.setBoolForKey("kKeyPlaying", true);
        for (const char* key :
             {"kKeyGoals", "kKeyViewHiden", "kKeyViewShow", "kKey7Cols", "kKeyUndo"}) {
            // Long enough that a save spans several pages of the file.
            store.setStringForKey(key, generation + ":" + std::string(3000, key[5]));
        }
        const int n = generation == "old" ? 1 : 2;
        store.setIntegerForKey("kKeyScore", 100 * n);
        store.setIntegerForKey("kKeyMove", 10 * n);
        store.setIntegerForKey("kKeyTime", 60 * n);
    }
    // Which game the store holds: "old", "new", or a description of the mix.
    static std::string gameIn(SettingsStore& store) {
        std::map<std::string, int> votes;
        for (const char* key :
             {"kKeyGoals", "kKeyViewHiden", "kKeyViewShow", "kKey7Cols", "kKeyUndo"}) {
            const std::string text = store.getStringForKey(key);
            ++votes[text.substr(0, text.find(':'))];
        }
        const int score = store.getIntegerForKey("kKeyScore");
        ++votes[score == 100 ? "old" : score == 200 ? "new" : "score " + std::to_string(score)];
        ++votes[store.getIntegerForKey("kKeyTime") == 60 ? "old" : "new"];
        if (votes.size() == 1) return votes.begin()->first;
        std::string mix = "a mix:";
        for (const auto& [what, n] : votes) mix += " " + what + " x" + std::to_string(n);
        return mix;
    }

    std::string path(int n) const { return mDir + "/s" + std::to_string(n) + ".sqlite3"; }
    std::unique_ptr<SqliteSettingsStore> open(const std::string& file) {
        std::string error;
        auto store = SqliteSettingsStore::open(file, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    std::string mDir;
    std::vector<std::string> mLog;
};

// Every point of a save, failing in turn; the failure lasts until the program has ended.
TEST_F(FaultInjectionTest, AFailedSaveLeavesTheOldGameOrTheNewOneAndSaysSo) {
    // How many calls of each kind one save makes, on a store that already holds a game.
    {
        auto store = open(path(0));
        writeGame(*store, "old");
        ASSERT_TRUE(store->flush());
        writeGame(*store, "new");
        gFaults.reset();
        ASSERT_TRUE(store->flush());
    }
    const Faults clean = gFaults;

    int injected = 0, file = 1;
    for (int op = 0; op < int(Op::Count); ++op) {
        for (int at = 1; at <= clean.seen[size_t(op)]; ++at, ++file) {
            SCOPED_TRACE(std::string(kOpNames[op]) + " " + std::to_string(at) + " of " +
                         std::to_string(clean.seen[size_t(op)]));
            {
                gFaults.reset();
                auto store = open(path(file));
                writeGame(*store, "old");
                ASSERT_TRUE(store->flush());
                writeGame(*store, "new");
                gFaults.reset();
                gFaults.op = Op(op);
                gFaults.failAt = at;
                const bool saved = store->flush();
                ASSERT_TRUE(gFaults.fired);
                ++injected;
                EXPECT_FALSE(saved) << "the failed save was reported as done";
                // The store closes (and tries once more) while the fault lasts.
            }
            gFaults.reset();
            auto reopened = open(path(file));
            ASSERT_TRUE(reopened);
            const std::string game = gameIn(*reopened);
            EXPECT_TRUE(game == "old" || game == "new") << game;
        }
    }
    // A save writes, syncs, locks and deletes its rollback journal (a journal that is
    // deleted is never truncated).
    for (Op op : {Op::Write, Op::Sync, Op::Lock, Op::Delete}) {
        EXPECT_GT(clean.seen[size_t(op)], 0) << kOpNames[int(op)];
    }
    std::string counts;
    for (int op = 0; op < int(Op::Count); ++op) {
        counts += std::string(" ") + kOpNames[op] + " " + std::to_string(clean.seen[size_t(op)]);
    }
    std::printf("faults injected: %d (points of one save:%s)\n", injected, counts.c_str());
}

// A save that failed once is kept and written by the next flush once the fault is gone.
TEST_F(FaultInjectionTest, TheGameOfAFailedSaveIsWrittenByTheNextFlush) {
    for (Op op : {Op::Write, Op::Sync, Op::Lock}) {
        SCOPED_TRACE(kOpNames[int(op)]);
        const std::string file = path(100 + int(op));
        {
            auto store = open(file);
            writeGame(*store, "old");
            ASSERT_TRUE(store->flush());
            writeGame(*store, "new");
            gFaults.reset();
            gFaults.op = op;
            gFaults.failAt = 1;
            EXPECT_FALSE(store->flush());
            gFaults.reset();
            EXPECT_TRUE(store->flush());
        }
        auto reopened = open(file);
        EXPECT_EQ(gameIn(*reopened), "new");
    }
}

}  // namespace
