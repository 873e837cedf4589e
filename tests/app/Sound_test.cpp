/*
 * Drives the shared Sound singleton and checks the files that reach the headless host's audio
 * player against the ids Sound records as started. The host is new for each test but Sound is not,
 * so the fixture resets its off switch and drains its recorded ids first.
 */
#include "app/Sound.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/HeadlessHost.h"

namespace {

// The size check must come first: with a tail longer than the text, the unsigned subtraction would
// wrap and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sound::getInstance().setSoundOff(false);
        Sound::getInstance().takeStartedIds();
    }
    void TearDown() override { Sound::getInstance().setSoundOff(false); }
    HeadlessHost host;
};

TEST_F(SoundTest, EveryIdOfTheTablePlaysItsFile) {
    const char* files[] = {"sounds/_click.mp3",    "sounds/_gameover.mp3", "sounds/_win.mp3",
                           "sounds/_jump.mp3",     "sounds/_coins.mp3",    "sounds/_fail.mp3",
                           "sounds/_rolation.mp3", "sounds/_next.mp3"};
    for (int id = 0; id < 8; ++id) Sound::getInstance().startSound(id);
    const auto& played = host.audio().played();
    // Fatal on a mismatch, because the loop below indexes played up to 7.
    ASSERT_EQ(played.size(), 8u);
    for (int id = 0; id < 8; ++id) EXPECT_TRUE(endsWith(played[id], files[id])) << played[id];
    EXPECT_EQ(Sound::getInstance().takeStartedIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Taking the ids also clears them, so a second take finds nothing.
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());
}

TEST_F(SoundTest, UnknownIdsPlayNothing) {
    // -1 and 8 lie just outside the valid range 0 to 7.
    for (int id : {-1, 8, 100}) Sound::getInstance().startSound(id);
    EXPECT_TRUE(host.audio().played().empty());
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());
}

TEST_F(SoundTest, SoundOffPlaysNothingAndRecordsNothing) {
    Sound::getInstance().setSoundOff(true);
    EXPECT_TRUE(Sound::getInstance().getSoundOff());
    Sound::getInstance().startSound(3);
    Sound::getInstance().startSound(2);
    EXPECT_TRUE(host.audio().played().empty());
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());
}

TEST_F(SoundTest, RapidStartsOverlap) {
    Sound::getInstance().startSound(3);
    Sound::getInstance().startSound(3);
    EXPECT_EQ(host.audio().played().size(), 2u);
    EXPECT_EQ(Sound::getInstance().takeStartedIds(), (std::vector<int>{3, 3}));
}

}  // namespace
