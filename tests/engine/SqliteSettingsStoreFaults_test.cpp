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

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Op { Write, Sync, Lock, Truncate, Delete, Count };
const char* const kOpNames[] = {"write", "sync", "lock", "truncate", "delete"};

// What the shim counts and when it fails. Once the chosen call has failed, every later call
// of that kind fails too, as a full disk or a program holding the lock keeps doing.
struct Faults {
    std::array<int, size_t(Op::Count)> seen{};
    Op op = Op::Write;
    int failAt = 0;  // 1-based; 0: never
    bool fired = false;

    void reset() { *this = Faults{}; }
    bool hit(Op kind) {
        const int n = ++seen[size_t(kind)];
        if (failAt == 0 || kind != op) return false;
        if (n >= failAt) fired = true;
        return n >= failAt;
    }
};
Faults gFaults;

int errorFor(Op op) {
    switch (op) {
        case Op::Write: return SQLITE_FULL;
        case Op::Sync: return SQLITE_IOERR_FSYNC;
        case Op::Lock: return SQLITE_BUSY;
        case Op::Truncate: return SQLITE_IOERR_TRUNCATE;
        case Op::Delete: return SQLITE_IOERR_DELETE;
        case Op::Count: break;
    }
    return SQLITE_IOERR;
}

// A file of the shim: our methods first, the default VFS's file right after.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_vfs* gReal = nullptr;

int xClose(sqlite3_file* f) { return shim(f)->real()->pMethods->xClose(shim(f)->real()); }
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return shim(f)->real()->pMethods->xRead(shim(f)->real(), out, n, at);
}
int xWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    if (gFaults.hit(Op::Write)) return errorFor(Op::Write);
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), data, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gFaults.hit(Op::Truncate)) return errorFor(Op::Truncate);
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (gFaults.hit(Op::Sync)) return errorFor(Op::Sync);
    return shim(f)->real()->pMethods->xSync(shim(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), size);
}
int xLock(sqlite3_file* f, int level) {
    if (gFaults.hit(Op::Lock)) return errorFor(Op::Lock);
    return shim(f)->real()->pMethods->xLock(shim(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xSectorSize(shim(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}

// Version 1: no shared memory or memory mapping, which the store's rollback journal
// does not use, so every page goes through xWrite.
const sqlite3_io_methods kShimMethods = {
    1,     xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = shim(f);
    file->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kShimMethods;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gFaults.hit(Op::Delete)) return errorFor(Op::Delete);
    return gReal->xDelete(gReal, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int vfsSleep(sqlite3_vfs*, int micro) { return gReal->xSleep(gReal, micro); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0;
}

sqlite3_vfs gShim{};

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReal = sqlite3_vfs_find(nullptr);
        ASSERT_NE(gReal, nullptr);
        gShim.iVersion = 1;
        gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
        gShim.mxPathname = gReal->mxPathname;
        gShim.zName = "lumorra-faults";
        gShim.xOpen = vfsOpen;
        gShim.xDelete = vfsDelete;
        gShim.xAccess = vfsAccess;
        gShim.xFullPathname = vfsFullPathname;
        gShim.xRandomness = vfsRandomness;
        gShim.xSleep = vfsSleep;
        gShim.xCurrentTime = vfsCurrentTime;
        gShim.xGetLastError = vfsGetLastError;
        ASSERT_EQ(sqlite3_vfs_register(&gShim, 1), SQLITE_OK);  // the store's default now
        gFaults.reset();

        std::string pattern = (fs::temp_directory_path() / "lumorra-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        sqlite3_vfs_unregister(&gShim);
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // A saved game: the nine keys a game writes, all of one generation.
    static void writeGame(SettingsStore& store, const std::string& generation) {
        store.setBoolForKey("kKeyPlaying", true);
        for (const char* key : {"kKeyGoals", "kKeyViewHiden", "kKeyViewShow", "kKey7Cols",
                                "kKeyUndo"}) {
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
        for (const char* key : {"kKeyGoals", "kKeyViewHiden", "kKeyViewShow", "kKey7Cols",
                                "kKeyUndo"}) {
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
