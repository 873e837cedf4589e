// The generator writes the same bytes on every run and reports failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

int runGenerator(const std::string& args) {
    const std::string command = std::string("\"") + LUMORRA_ASSETGEN + "\" " + args;
    return std::system(command.c_str());
}

std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class AssetGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("lumorra_assetgen_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

TEST_F(AssetGeneratorTest, TwoRunsWriteIdenticalBytes) {
    ASSERT_EQ(runGenerator((mDir / "a").string()), 0);
    ASSERT_EQ(runGenerator((mDir / "b").string()), 0);
    const auto a = readTree(mDir / "a");
    const auto b = readTree(mDir / "b");
    ASSERT_GE(a.size(), 53u + 8u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

TEST_F(AssetGeneratorTest, TheBuildsAssetsAreWhatTheGeneratorWrites) {
    const char* built = std::getenv("LUMORRA_ASSETS");
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(runGenerator(mDir.string()), 0);
    for (const auto& [name, bytes] : readTree(mDir)) {
        std::ifstream in(fs::path(built) / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " missing from the build's assets";
        EXPECT_TRUE(bytes == std::string(std::istreambuf_iterator<char>(in), {})) << name;
    }
}

TEST_F(AssetGeneratorTest, FailuresGiveANonZeroExit) {
    // A plain file where the folder should be: nothing can be written below it.
    const fs::path blocker = mDir / "blocker";
    std::ofstream(blocker) << "x";
    const struct {
        std::string args;
    } cases[] = {
        {(blocker / "assets").string() + " 2>/dev/null"},
        {"2>/dev/null"},
        {"--bogus 2>/dev/null"},
        {"--sheet 2>/dev/null"},
        {"--sheet " + (mDir / "s.png").string() + " --scale 0 2>/dev/null"},
    };
    for (const auto& c : cases) EXPECT_NE(runGenerator(c.args), 0) << c.args;
}

TEST_F(AssetGeneratorTest, LookingAidsAreWritten) {
    ASSERT_EQ(runGenerator("--sheet " + (mDir / "sheet.png").string() + " --scale 0.65"), 0);
    ASSERT_EQ(runGenerator("--sheet " + (mDir / "strip.png").string() + " --only 0,1,52,53"), 0);
    ASSERT_EQ(runGenerator("--gallery " + (mDir / "gallery.png").string()), 0);
    EXPECT_GT(fs::file_size(mDir / "sheet.png"), 10000u);
    EXPECT_GT(fs::file_size(mDir / "strip.png"), 1000u);
    EXPECT_GT(fs::file_size(mDir / "gallery.png"), 10000u);
}

}  // namespace
