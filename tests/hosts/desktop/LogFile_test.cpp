/*
 * Drives LogFile against real files in a temporary folder and checks what reaches the log, the
 * rolled-over ".1" file and stderr. A test constructs a LogFile on a path, calls install() to
 * route engine::log through it, logs, and lets the object go out of scope before reading results.
 * Opening may fail, and install() and logging must still work then. The fixture's folder is the
 * only state the tests share, and it is wiped before and after each one.
 */
#include "hosts/desktop/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Log.h"

#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using testsupport::slurp;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder;
        // SetUp still clears it, since ids get reused.
        mDir = fs::temp_directory_path() / ("lumorra_log_" + std::to_string(getpid()));
        fs::remove_all(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path mDir;
};

}  // namespace

TEST_F(LogFileTest, EngineLinesGoToTheFileWhichNeverOutgrowsItsBound) {
    const fs::path path = mDir / "lumorra" / "lumorra.log";
    // Small enough to force a rollover: each message is 24 bytes with its newline, so 100 of them
    // make 2400 bytes even before whatever the file puts in front.
    constexpr long kBound = 2000;
    {
        LogFile log(path.string(), kBound);
        ASSERT_TRUE(log.isOpen()) << "the folder is created";
        log.install(false);
        for (int i = 0; i < 100; ++i) engine::log("line %03d of the session", i);
    }
    engine::log("after the log file is gone: stderr again");

    const std::string newest = slurp(path), older = slurp(path.string() + ".1");
    EXPECT_LE(long(newest.size()), kBound);
    EXPECT_LE(long(older.size()), kBound);
    EXPECT_NE(newest.find(" line 099 of the session\n"), std::string::npos) << newest;
    EXPECT_EQ(newest.find("after the log file"), std::string::npos);
    // The lines just before the newest file began are kept in the older one.
    const size_t first = newest.find(" line ");
    ASSERT_NE(first, std::string::npos);
    const int firstInNewest = std::stoi(newest.substr(first + 6, 3));
    char previous[32];
    std::snprintf(previous, sizeof previous, " line %03d ", firstInNewest - 1);
    EXPECT_NE(older.find(previous), std::string::npos) << older;
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedLeavesTheProgramRunning) {
    fs::create_directories(mDir);
    std::ofstream(mDir / "plain") << "x";
    // The parent of this path is a regular file, so the folder cannot be created.
    LogFile log((mDir / "plain" / "lumorra.log").string());
    EXPECT_FALSE(log.isOpen());
    log.install(false);
    engine::log("goes nowhere, harmlessly");
}

TEST_F(LogFileTest, OnlyARegularFileIsWrittenNeverWhatALinkOrFifoLeadsTo) {
    fs::create_directories(mDir);
    const fs::path target = mDir / "someone-elses-file";
    std::ofstream(target) << "keep me\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* why;  // nullptr: the log opens
    };
    const Case cases[] = {
        {"nothing there yet", [](const fs::path&) {}, nullptr},
        {"a regular file", [](const fs::path& at) { std::ofstream(at) << "old line\n"; }, nullptr},
        {"a link to a file", [&](const fs::path& at) { fs::create_symlink(target, at); },
         "Too many levels of symbolic links"},
        {"a dangling link", [&](const fs::path& at) { fs::create_symlink(mDir / "none", at); },
         "Too many levels of symbolic links"},
        {"a FIFO nobody reads", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "No such device or address"},
        {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "Is a directory"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = mDir / ("case" + std::to_string(n++)) / "lumorra.log";
        fs::create_directories(at.parent_path());
        c.plant(at);
        // Capture starts before the log is constructed, so a message from either the constructor
        // or install() is included in the exact comparison below.
        testing::internal::CaptureStderr();
        {
            LogFile log(at.string());  // a FIFO would block here for ever
            EXPECT_EQ(log.isOpen(), c.why == nullptr) << log.problem();
            log.install(true);
            engine::log("a line of the session");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.why) {
            EXPECT_NE(slurp(at).find(" a line of the session\n"), std::string::npos);
            // The stderr copy is the bare message, while the file's copy has something before it,
            // hence the leading space in the search above.
            EXPECT_EQ(err, "a line of the session\n");
        } else {
            EXPECT_EQ(err, "Log: no log file (" + at.string() + ": " + c.why +
                               ")\na line of the session\n");
        }
    }
    EXPECT_EQ(slurp(target), "keep me\n") << "the link's target is untouched";
    // Without --verbose nothing at all goes to stderr.
    testing::internal::CaptureStderr();
    { LogFile(mDir.string()).install(false); }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
