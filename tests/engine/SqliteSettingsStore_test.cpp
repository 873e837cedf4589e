/*
 * Exercises SqliteSettingsStore against real files: defaults, stored types, reopening, damaged or
 * locked databases and processes killed mid-write. Setters change what the getters return at once,
 * while flush() makes the changes durable; most tests therefore write, flush, close the store and
 * open it again to see what the file holds. Two tests fork a child and kill it, and they open no
 * store in the parent until the child is gone. Each test works in its own temporary folder, and
 * log lines are collected so that reports of damage can be counted.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumorra-settings-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs the string's own writable buffer, which
        // then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mPath = (fs::path(mDir) / "settings.sqlite3").string();
        setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        std::error_code ec;
        // The error-code overload keeps a failed cleanup from throwing out of the teardown.
        fs::remove_all(mDir, ec);
    }
    // May return null after recording the failure, so tests where that is possible assert on the
    // result before using it.
    std::unique_ptr<SqliteSettingsStore> open() {
        std::string error;
        auto store = SqliteSettingsStore::open(mPath, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(mDir)) {
            const std::string name = e.path().filename().string();
            // Matches only names that begin with the prefix, which leaves out the database and
            // SQLite's companion files.
            if (name.find("settings.sqlite3.damaged-") == 0) out.push_back(name);
        }
        return out;
    }
    std::string mDir, mPath;
    std::vector<std::string> mLog;
};

}  // namespace

TEST_F(SettingsTest, MissingKeysGiveTheDefaults) {
    auto s = open();
    EXPECT_FALSE(s->getBoolForKey("nope"));
    EXPECT_EQ(s->getIntegerForKey("nope"), 0);
    EXPECT_EQ(s->getStringForKey("nope"), "");
    EXPECT_TRUE(s->getBoolForKey("nope", true));
    EXPECT_EQ(s->getIntegerForKey("nope", 42), 42);
    EXPECT_EQ(s->getStringForKey("nope", "x"), "x");
}

TEST_F(SettingsTest, EveryTypeSurvivesFlushAndReopen) {
    // The block's end destroys the store, so the reads further down come from the file and not
    // from memory.
    const std::string undo = "12:3:4:1:2,13:4:4:2:3#1:1:2:0:0";
    {
        auto s = open();
        s->setBoolForKey("kKeyPlaying", true);
        s->setBoolForKey("off", false);
        s->setIntegerForKey("kKeyScore", -125);
        s->setIntegerForKey("big", 2147483647);
        s->setStringForKey("kKeyUndo", undo);
        s->setStringForKey("empty", "");
        // Multi-byte characters and both kinds of quotes would break if values were pasted into
        // SQL text unescaped.
        s->setStringForKey("utf8", "Free Cell \xE2\x99\xA0 'quoted' \"x\"");
        // Reads see writes at once, before any flush.
        EXPECT_EQ(s->getIntegerForKey("kKeyScore"), -125);
        EXPECT_TRUE(s->flush());
    }
    auto s = open();
    EXPECT_TRUE(s->getBoolForKey("kKeyPlaying"));
    // The default is the opposite of the stored value, so a stored false cannot be mistaken for a
    // missing key. The empty string below is checked the same way.
    EXPECT_FALSE(s->getBoolForKey("off", true));
    EXPECT_EQ(s->getIntegerForKey("kKeyScore"), -125);
    EXPECT_EQ(s->getIntegerForKey("big"), 2147483647);
    EXPECT_EQ(s->getStringForKey("kKeyUndo"), undo);
    EXPECT_EQ(s->getStringForKey("empty", "default"), "");
    EXPECT_EQ(s->getStringForKey("utf8"), "Free Cell \xE2\x99\xA0 'quoted' \"x\"");
}

TEST_F(SettingsTest, ValuesAreStoredWithTheDocumentedTypes) {
    {
        auto s = open();
        s->setBoolForKey("b", true);
        s->setIntegerForKey("i", 7);
        // Looks like a number on purpose: a column with integer affinity would turn it into one.
        s->setStringForKey("t", "7");
        ASSERT_TRUE(s->flush());
    }
    sqlite3* db = nullptr;
    // Read through SQLite directly, because the store's own getters could hide a wrong type by
    // converting it.
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM settings ORDER BY key", -1, &q,
                                 nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(q) == SQLITE_ROW) {
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "=" +
                       reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"b=integer", "i=integer", "t=text"}));
}

TEST_F(SettingsTest, UnflushedWritesOfAKilledProcessAreNotStored) {
    {
        auto s = open();
        s->setIntegerForKey("kept", 1);
        ASSERT_TRUE(s->flush());
    }
    // The first store is already closed here: an open SQLite connection must not be carried across
    // a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto s = SqliteSettingsStore::open(mPath, error);
        s->setIntegerForKey("kept", 2);
        s->setIntegerForKey("lost", 3);
        // SIGKILL cannot be caught, so no code gets a chance to save the pending values.
        kill(getpid(), SIGKILL);  // no flush, no destructor
        _exit(0);
    }
    int status = 0;
    // Waits until the child is really gone, along with any locks it held, before the file is
    // opened again.
    waitpid(child, &status, 0);
    auto s = open();
    EXPECT_EQ(s->getIntegerForKey("kept"), 1);
    EXPECT_EQ(s->getIntegerForKey("lost", -1), -1);
}

TEST_F(SettingsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string garbage[] = {
        std::string("this is not a database at all, just some text\n"),
        std::string("SQLite format 3") + std::string(1, '\0') + std::string(4000, '\x7f'),
    };
    for (const std::string& content : garbage) {
        {
            std::ofstream out(mPath, std::ios::binary);
            out << content;
        }
        // Cleared for each round, so that exactly one line per damaged file can be demanded.
        mLog.clear();
        auto s = open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getStringForKey("anything"), "");
        ASSERT_EQ(mLog.size(), 1u);
        EXPECT_NE(mLog[0].find("damaged"), std::string::npos) << mLog[0];
        EXPECT_EQ(s->setAsideAtOpen().rfind(mPath + ".damaged-", 0), 0u) << s->setAsideAtOpen();
        EXPECT_TRUE(fs::is_regular_file(s->setAsideAtOpen()));
        s->setIntegerForKey("fresh", 5);
        EXPECT_TRUE(s->flush());
        // Closes the new database, so the next open is a true restart.
        s.reset();
        auto again = open();
        EXPECT_EQ(again->getIntegerForKey("fresh"), 5);
        EXPECT_EQ(again->setAsideAtOpen(), "") << "told once: the next start opens cleanly";
        // Clears the way for the next damaged file. The copies set aside stay, and the second must
        // not overwrite the first.
        fs::remove(mPath);
    }
    // Both damaged files are kept, byte for byte, beside the database.
    const auto kept = damagedFiles();
    ASSERT_EQ(kept.size(), 2u);
    bool sawText = false;
    // Directory order is unspecified, so the text file is searched for among the kept ones.
    for (const auto& name : kept) {
        std::ifstream in(fs::path(mDir) / name, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        sawText = sawText || content == garbage[0];
    }
    EXPECT_TRUE(sawText);
}

TEST_F(SettingsTest, ForeignTableOfTheSameNameCountsAsDamaged) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    // A sound SQLite file, but its settings table lacks the columns the store uses. Opening has to
    // check the table's shape as well as the file's integrity.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto s = open();
    ASSERT_TRUE(s);
    s->setStringForKey("k", "v");
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(damagedFiles().size(), 1u);
}

TEST_F(SettingsTest, LockedDatabaseIsReportedNotCrashedOn) {
    {
        auto s = open();
        s->setIntegerForKey("before", 1);
        ASSERT_TRUE(s->flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from getting the locks it
    // needs.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::string error;
    auto locked = SqliteSettingsStore::open(mPath, error);
    EXPECT_FALSE(locked);
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    // Setting the file aside here would take good data away from the connection that is using it.
    EXPECT_TRUE(damagedFiles().empty());  // a locked file is not a damaged one

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

    // Locked while the store is open: the flush fails, the writes wait for the next one.
    auto s = open();
    ASSERT_TRUE(s);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setIntegerForKey("after", 2);
    mLog.clear();
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(mLog.empty());
    // The value is still readable after the failed flush, so the pending write was kept and not
    // dropped.
    EXPECT_EQ(s->getIntegerForKey("after"), 2);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s->flush());
    // Closed first, so that the last check reads what the flush wrote to the file.
    s.reset();
    EXPECT_EQ(open()->getIntegerForKey("after"), 2);
}

TEST_F(SettingsTest, PathThatCannotHoldADatabaseGivesAnErrorNotAStore) {
    // A regular file where the folder should be: no one, not even root, can create it.
    const fs::path blocker = fs::path(mDir) / "not-a-folder";
    std::ofstream(blocker) << "x";
    std::string error;
    auto s = SqliteSettingsStore::open((blocker / "s.sqlite3").string(), error);
    EXPECT_FALSE(s);
    // The message has to name the file, so a user can tell which path was unusable.
    EXPECT_NE(error.find("s.sqlite3"), std::string::npos) << error;
}

// A process killed at any moment of a flush leaves either the previous or the new content,
// never a mix. The child rewrites every key with a new generation number and flushes, over
// and over; it reports each generation it committed through a pipe.
TEST_F(SettingsTest, KillDuringFlushLeavesTheLastCommittedContentIntact) {
    // Two entries per index plus "gen" make 401 per generation. With the padding a flush covers
    // many pages, which gives the kill more moments to land in.
    constexpr int kKeys = 200;
    const std::string padding(200, 'p');
    // A fixed seed repeats the sequence of delays, though what the child is doing at each kill
    // still varies.
    std::mt19937 rng(12345);
    int lastSeen = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::string error;
            auto s = SqliteSettingsStore::open(mPath, error);
            // The child leaves only through _exit() or the kill, so it never returns into the test
            // runner. Distinct codes tell which step failed.
            if (!s) _exit(2);
            // Continues from the stored generation, so numbers keep growing across rounds.
            for (int gen = s->getIntegerForKey("gen") + 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) {
                    s->setIntegerForKey("i" + std::to_string(k), gen);
                    s->setStringForKey("s" + std::to_string(k), std::to_string(gen) + padding);
                }
                s->setIntegerForKey("gen", gen);
                if (!s->flush()) _exit(3);
                // Reported only after flush() succeeded, so a number in the pipe stands for a
                // finished commit.
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        // The parent must give up its write end, or the read loop below would wait for ever
        // instead of seeing the end of the data.
        close(fds[1]);
        usleep(useconds_t(std::uniform_int_distribution<int>(2000, 40000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Anything but death by signal means that the child gave up on its own, through one of its
        // exit codes.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        // If the child reported nothing, the previous round's content is what should still be
        // there.
        int committed = lastSeen, gen = 0;
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) committed = gen;
        close(fds[0]);

        mLog.clear();
        auto s = open();
        ASSERT_TRUE(s);
        // Recovery from an interrupted flush is normal business and must not be logged as damage.
        EXPECT_TRUE(mLog.empty()) << "round " << round << ": " << (mLog.empty() ? "" : mLog[0]);
        // Example: 7 was reported and the kill came after commit 8 but before its report, so 8 is
        // stored.
        const int stored = s->getIntegerForKey("gen");
        // The kill may land after a commit but before its report.
        EXPECT_TRUE(stored == committed || stored == committed + 1)
            << "round " << round << ": stored " << stored << ", committed " << committed;
        // Killed before its first commit: nothing at all is stored yet.
        const std::string text = stored == 0 ? "" : std::to_string(stored) + padding;
        // A key from another generation would reveal a half-applied flush, so all of them are
        // compared with the one stored number.
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(s->getIntegerForKey("i" + std::to_string(k)), stored) << "round " << round;
            ASSERT_EQ(s->getStringForKey("s" + std::to_string(k)), text) << "round " << round;
        }
        lastSeen = stored;
    }
    EXPECT_TRUE(damagedFiles().empty());
    // Guards against an empty success, where each kill came before the first commit.
    EXPECT_GT(lastSeen, 0);
}
