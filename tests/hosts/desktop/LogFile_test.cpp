#include "hosts/desktop/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using testsupport::slurp;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("lumorra_log_" + std::to_string(getpid()));
        fs::remove_all(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path mDir;
};

}  // namespace

TEST_F(LogFileTest, EngineLinesGoToTheFileWhichNeverOutgrowsItsBound) {
    const fs::path path = mDir / "lumorra" / "lumorra.log";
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
    LogFile log((mDir / "plain" / "lumorra.log").string());
    EXPECT_FALSE(log.isOpen());
    log.install(false);
    engine::log("goes nowhere, harmlessly");
}
