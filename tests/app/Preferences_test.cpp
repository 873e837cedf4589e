/*
 * Checks that the player's choices take effect, survive a restart and fall back to defaults when
 * the stored values are unusable. A restart is simulated by destroying the host and opening
 * another on the same store file. The preferences and sound objects are singletons that outlive a
 * host, so the start step resets sound by hand before applying what is stored.
 */
#include "app/Preferences.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Sound.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

// A store file that outlives one host, so a second host is the game started again.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name makes the directory its own, so tests do not read each other's
        // stores.
        mDir = fs::temp_directory_path() /
               ("lumorra_preferences_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an interrupted run would otherwise count as stored choices and spoil the
        // defaults test.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        Sound::getInstance().setSoundOff(false);
        start();
    }
    void TearDown() override {
        // Ends the host first, so its store file is no longer in use when the directory is
        // removed.
        host.reset();
        Sound::getInstance().setSoundOff(false);
        fs::remove_all(mDir);
    }
    // Ends the running game (if any) and starts it again on the same store, as the launch
    // step does: sound on unless the store says otherwise.
    void start() {
        // The old host must be gone before a new one opens the same file.
        host.reset();
        // Without this, a sound setting from before the restart would linger in the singleton and
        // hide a failure to store it.
        Sound::getInstance().setSoundOff(false);
        HeadlessHost::Options options;
        options.storePath = (mDir / "settings.sqlite3").string();
        host = std::make_unique<HeadlessHost>(options);
        // A failed ASSERT here leaves start alone; the calling test carries on.
        ASSERT_TRUE(host->storeError().empty()) << host->storeError();
        Preferences::getInstance().applyStoredSound();
    }
    Preferences& prefs() { return Preferences::getInstance(); }
    engine::SettingsStore& store() { return engine::Director::getInstance().getSettings(); }

    fs::path mDir;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(PreferencesTest, DefaultsAreSoundOnClassicFacesClassicCorners) {
    EXPECT_TRUE(prefs().getSound());
    EXPECT_EQ(prefs().getCardFaces(), CardFaces::Classic);
    EXPECT_FALSE(prefs().getLargeCorners());
    EXPECT_EQ(prefs().facePicture(14), "cards_new/poker14.png");
}

TEST_F(PreferencesTest, EachChoiceTakesEffectAndIsKeptAcrossARestart) {
    prefs().setSound(false);
    EXPECT_TRUE(Sound::getInstance().getSoundOff());
    prefs().setCardFaces(CardFaces::FourColour);
    // Four inks change the clubs and diamonds; spades and hearts keep their two-ink pictures.
    EXPECT_EQ(prefs().facePicture(14), "cards_four/poker14.png");
    // Pictures run 13 to a suit: 1-13 spades, 14-26 clubs, 27-39 diamonds and 40-52 hearts. 14 and
    // 39 are thus the two ends of the range that changes folder.
    EXPECT_EQ(prefs().facePicture(39), "cards_four/poker39.png");
    EXPECT_EQ(prefs().facePicture(1), "cards_new/poker1.png");
    EXPECT_EQ(prefs().facePicture(52), "cards_new/poker52.png");
    prefs().setLargeCorners(true);
    // The two choices combine: 27 is a diamond and takes the four-ink large folder, while 52 is a
    // heart and takes the plain large one.
    EXPECT_EQ(prefs().facePicture(27), "cards_four_large/poker27.png");
    EXPECT_EQ(prefs().facePicture(52), "cards_large/poker52.png");

    start();
    EXPECT_FALSE(prefs().getSound());
    EXPECT_TRUE(Sound::getInstance().getSoundOff());
    EXPECT_EQ(prefs().getCardFaces(), CardFaces::FourColour);
    EXPECT_TRUE(prefs().getLargeCorners());

    prefs().setCardFaces(CardFaces::Classic);
    EXPECT_EQ(prefs().facePicture(27), "cards_large/poker27.png");
    prefs().setSound(true);
    start();
    EXPECT_TRUE(prefs().getSound());
    EXPECT_EQ(prefs().facePicture(27), "cards_large/poker27.png");
    // The fallback of -1 tells a missing key from a stored 0. The key holds sound off, so 0 means
    // that sound is on.
    EXPECT_EQ(store().getIntegerForKey(Preferences::kKeySoundOff, -1), 0);
    EXPECT_EQ(store().getStringForKey(Preferences::kKeyCardFaces), "classic");
    EXPECT_EQ(store().getIntegerForKey(Preferences::kKeyLargeCorners, -1), 1);
}

// Whatever a damaged or foreign store holds under the keys, each setting reads as its
// default and the next choice repairs the key.
TEST_F(PreferencesTest, DamagedStoredValuesReadAsTheDefaults) {
    // One way of spoiling the three keys, with a name that appears in failure messages.
    struct Case {
        const char* name;
        std::function<void(engine::SettingsStore&)> damage;
    };
    const Case cases[] = {
        {"numbers out of range",
         [](engine::SettingsStore& s) {
             s.setIntegerForKey(Preferences::kKeySoundOff, 7);
             s.setIntegerForKey(Preferences::kKeyCardFaces, 1);
             s.setIntegerForKey(Preferences::kKeyLargeCorners, -1);
         }},
        {"texts",
         [](engine::SettingsStore& s) {
             s.setStringForKey(Preferences::kKeySoundOff, "yes");
             s.setStringForKey(Preferences::kKeyCardFaces, "Four colours");
             s.setStringForKey(Preferences::kKeyLargeCorners, "on");
         }},
        {"empty and stray bytes",
         [](engine::SettingsStore& s) {
             s.setStringForKey(Preferences::kKeySoundOff, "");
             // The explicit length of 13 keeps the zero byte and the x after the 11 letters. A
             // comparison that stopped at the zero byte would wrongly accept this as four-colour.
             s.setStringForKey(Preferences::kKeyCardFaces, std::string("four-colour\0x", 13));
             // The trailing space matters: a lenient number parser would read this as 1 and turn
             // large corners on.
             s.setStringForKey(Preferences::kKeyLargeCorners, "1 ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage(store());
        // Writes the damage to the file, so that the restart below reads it back from there.
        ASSERT_TRUE(store().flush());
        start();
        EXPECT_TRUE(prefs().getSound());
        EXPECT_FALSE(Sound::getInstance().getSoundOff());
        EXPECT_EQ(prefs().getCardFaces(), CardFaces::Classic);
        EXPECT_FALSE(prefs().getLargeCorners());
        EXPECT_EQ(prefs().facePicture(27), "cards_new/poker27.png");

        prefs().setCardFaces(CardFaces::FourColour);
        prefs().setLargeCorners(true);
        start();
        EXPECT_EQ(prefs().facePicture(27), "cards_four_large/poker27.png");
        prefs().setCardFaces(CardFaces::Classic);
        prefs().setLargeCorners(false);
    }
}

TEST_F(PreferencesTest, ASessionStartedMutedStaysMutedWhateverIsStored) {
    prefs().setSound(true);
    // Muting comes after the stored choice is set to on, so applying the store has a reason to
    // unmute and must not.
    Sound::getInstance().setSoundOff(true);  // --mute
    Preferences::getInstance().applyStoredSound();
    EXPECT_FALSE(prefs().getSound());
}

}  // namespace
