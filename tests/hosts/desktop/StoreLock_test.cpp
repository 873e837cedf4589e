/*
 * Checks the lock that keeps two running copies off one settings store. Each test gets its own
 * empty folder, named after the process id and removed at the end. The results told apart are
 * Held, Busy for a store someone else holds, and Unavailable for a lock file that cannot be made.
 */
#include "hosts/desktop/StoreLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class StoreLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("lumorra_lock_" + std::to_string(getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    std::string store(const char* name = "settings.sqlite3") const {
        return (mDir / name).string();
    }
    fs::path mDir;
};

}  // namespace

TEST_F(StoreLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    std::string error;
    // On the heap so that the test can end its life, and with it the lock, before the scope does.
    auto first = std::make_unique<StoreLock>();
    ASSERT_EQ(first->acquire(store(), error), StoreLock::Result::Held) << error;
    EXPECT_TRUE(fs::exists(StoreLock::lockPathFor(store())));

    StoreLock second;
    // Both locks live in one process and must still exclude each other, which POSIX fcntl record
    // locks would not do.
    EXPECT_EQ(second.acquire(store(), error), StoreLock::Result::Busy);
    EXPECT_EQ(error, "another copy of lumorra is using the settings store " + store());
    // Another store in the same folder is another lock.
    StoreLock other;
    EXPECT_EQ(other.acquire(store("other.sqlite3"), error), StoreLock::Result::Held) << error;

    first.reset();
    // The object that was refused can try again; a Busy result does not use it up.
    EXPECT_EQ(second.acquire(store(), error), StoreLock::Result::Held) << error;
}

TEST_F(StoreLockTest, AFolderThatTakesNoFileIsToldNotBusy) {
    StoreLock lock;
    std::string error;
    const std::string nowhere = store("missing/settings.sqlite3");
    EXPECT_EQ(lock.acquire(nowhere, error), StoreLock::Result::Unavailable);
    EXPECT_EQ(error, "cannot make the lock file " + nowhere + ".lock: No such file or directory");
}
