/*
 * Reads files and property lists through the engine's file layer from a temporary folder that
 * exists for one test. SetUp() makes the folder, points the asset root at it and diverts log lines
 * into mLog; write() then puts files there, and the tests ask for them by relative name. Bad input
 * is expected to give empty results and a log line rather than a crash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Animation.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public EngineFixture {
protected:
    // The base set-up comes first because it resets the director, and the asset root must be set
    // on the director as it is after that.
    void SetUp() override {
        EngineFixture::SetUp();
        std::string dir = (fs::temp_directory_path() / "lumorra-files-XXXXXX").string();
        // mkdtemp() replaces the X characters in place and creates the folder, so it needs the
        // writable buffer, and mDir is copied after the call.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        mDir = dir;
        director().getFileUtils().setAssetRoot(mDir);
        // The sink captures this, so it has to be taken out before the fixture object goes away;
        // TearDown() does that as its first step.
        setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        fs::remove_all(mDir);
        EngineFixture::TearDown();
    }
    // Creates missing parent folders, as for "cards_new/poker1.png". The stream is a temporary
    // that closes at the end of its statement, so the text is on disk when the next line reads it.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((fs::path(mDir) / name).parent_path());
        std::ofstream(fs::path(mDir) / name) << text;
    }
    FileUtils& files() { return director().getFileUtils(); }
    std::string mDir;
    std::vector<std::string> mLog;
};

const char* kParticlePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>120</integer>
    <key>duration</key><real>-1.5</real>
    <key>textureFileName</key><string>fire.png</string>
    <key>blendAdditive</key><true/>
    <key>nested</key>
    <dict>
        <key>inner</key><string>x</string>
    </dict>
    <key>list</key><array><integer>4</integer><string>five</string></array>
</dict>
</plist>
)";

}  // namespace

TEST_F(FileUtilsTest, RelativeNamesResolveAgainstTheAssetRoot) {
    write("cards_new/poker1.png", "x");
    EXPECT_EQ(files().fullPathForFilename("cards_new/poker1.png"), mDir + "/cards_new/poker1.png");
    // An absolute path comes back as it is, even though no such file was written.
    EXPECT_EQ(files().fullPathForFilename("/abs/file"), "/abs/file");
    EXPECT_TRUE(files().isFileExist("cards_new/poker1.png"));
    EXPECT_FALSE(files().isFileExist("cards_new/poker99.png"));
    EXPECT_FALSE(files().isFileExist("cards_new"));  // a folder is not a file
    EXPECT_EQ(files().getStringFromFile("cards_new/poker1.png"), "x");
    // nullopt tells a missing file from an empty one, which would give an empty string.
    EXPECT_EQ(files().getStringFromFile("nope.txt"), std::nullopt);
}

// Nested values land in one flat map: dictionary keys are joined with a slash and array items use
// their index from 0. Numbers and booleans arrive as text. A missing key makes at() throw, which
// fails the test.
TEST_F(FileUtilsTest, PropertyListDictionaryReadsAsText) {
    write("particles/fire.plist", kParticlePlist);
    const ValueMap m = files().getValueMapFromFile("particles/fire.plist");
    EXPECT_EQ(m.at("maxParticles"), "120");
    EXPECT_EQ(m.at("duration"), "-1.5");
    EXPECT_EQ(m.at("textureFileName"), "fire.png");
    EXPECT_EQ(m.at("blendAdditive"), "true");
    EXPECT_EQ(m.at("nested/inner"), "x");
    EXPECT_EQ(m.at("list/0"), "4");
    EXPECT_EQ(m.at("list/1"), "five");
}

// Three ways to fail: no file, XML that breaks off, and well-formed XML with the wrong root.
// Reading each name twice while expecting one log line shows that the repeat stays silent.
TEST_F(FileUtilsTest, MissingOrMalformedPropertyListsAreEmptyAndLoggedOnce) {
    write("bad.plist", "<plist><dict><key>a</key>");
    write("notplist.plist", "<html/>");
    for (const char* name : {"missing.plist", "bad.plist", "notplist.plist"}) {
        mLog.clear();
        EXPECT_TRUE(files().getValueMapFromFile(name).empty()) << name;
        EXPECT_TRUE(files().getValueMapFromFile(name).empty()) << name;
        EXPECT_EQ(mLog.size(), 1u) << name;
    }
}

TEST_F(FileUtilsTest, SpriteSheetWithAMissingPictureIsRefused) {
    write("sheet.plist", R"(<plist><dict><key>frames</key><dict>
        <key>a.png</key><dict><key>frame</key><string>{{0,0},{10,20}}</string></dict>
        </dict><key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
        </dict></plist>)");
    // The sheet names sheet.png, which was not written, so the load must fail as a whole and leave
    // no frame behind. Looking the frame up then yields one without a texture.
    SpriteFrameCache& cache = director().getSpriteFrameCache();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_FALSE(cache.hasSpriteFrame("a.png"));
    const SpriteFrame unknown = cache.getSpriteFrameByName("a.png");
    EXPECT_EQ(unknown.texture, nullptr);
}
