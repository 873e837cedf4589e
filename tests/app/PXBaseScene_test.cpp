/*
 * Checks the text button that a base scene creates: its size, its scaling under a finger, its
 * callback and its sound. The build step makes a new host and scene, adds a button whose callback
 * counts calls, and clears the record of started sounds. Tests then send touches through the host
 * and compare scale, call count and sounds. The sound service is shared between tests, so its
 * state is reset around them.
 */
#include "app/PXBaseScene.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Sound.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

using engine::Vec2;

class ButtonTest : public ::testing::Test {
protected:
    // May be called again within a test, as the size test does. That replaces the host and scene,
    // so labels and buttons fetched earlier must be fetched again.
    void build(engine::Size frame = {720, 1280}, bool big = true) {
        HeadlessHost::Options options;
        options.frameSize = frame;
        host = std::make_unique<HeadlessHost>(options);
        auto scene = std::make_unique<PXBaseScene>();
        scene->init();
        mScene = scene.get();
        host->runScene(std::move(scene));
        auto made = mScene->createMenuWithCallback(
            "Basic Mode", [this] { ++mCalls; }, big);
        ASSERT_TRUE(made);
        mButton = mScene->addChild(std::move(made));
        mButton->setPosition(kAt);
        Sound::getInstance().setSoundOff(false);
        // Empties the list of started sounds, so a test sees just those its own touches cause.
        Sound::getInstance().takeStartedIds();
    }
    void TearDown() override { Sound::getInstance().takeStartedIds(); }

    engine::Label* label() const {
        for (engine::Node* child : mButton->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child)) return l;
        return nullptr;
    }

    static constexpr Vec2 kAt{360, 640};
    std::unique_ptr<HeadlessHost> host;
    PXBaseScene* mScene = nullptr;
    engine::Button* mButton = nullptr;
    int mCalls = 0;
};

TEST_F(ButtonTest, SizeIsTheLabelPlusTheMargin) {
    for (bool big : {true, false}) {
        build({720, 1280}, big);
        engine::Label* text = label();
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->getFontSize(), big ? 56.0f : 32.0f);
        // The margin is the total for both sides. With the label centred, that leaves 15 units on
        // each side of a big button and 10 on a small one.
        const float margin = big ? 30.0f : 20.0f;
        const engine::Size size = mButton->getContentSize();
        EXPECT_FLOAT_EQ(size.width, text->getContentSize().width + margin);
        EXPECT_FLOAT_EQ(size.height, text->getContentSize().height + margin);
        EXPECT_EQ(text->getPosition(), Vec2(size.width / 2, size.height / 2));
        EXPECT_TRUE(mButton->isCascadeOpacityEnabled());
        EXPECT_TRUE(mButton->isScale9Enabled());
    }
}

TEST_F(ButtonTest, TapGrowsWhilePressedThenCallsBackAndSounds) {
    build();
    host->touchDown(kAt);
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.05f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), 1.05f);
    EXPECT_EQ(mCalls, 0);
    host->touchUp(kAt);
    EXPECT_EQ(mCalls, 1);
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), 1.0f);
    // The press itself has no effect beyond the scale; the count above was still 0 before release.
    // One tap starts sound 3 once and plays one file.
    EXPECT_EQ(Sound::getInstance().takeStartedIds(), std::vector<int>{3});
    ASSERT_EQ(host->audio().played().size(), 1u);
    EXPECT_NE(host->audio().played()[0].find("sounds/_jump.mp3"), std::string::npos);
}

TEST_F(ButtonTest, KeepsItsProportionsOnALongScreen) {
    build({1080, 2160});
    // The pressed scale has to multiply this correction and not replace it: 1.05 * 8/9 is about
    // 0.933 vertically, and release must return to 8/9 rather than to 1.
    const float fix = 8.0f / 9.0f;
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), fix);
    host->touchDown(kAt);
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.05f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), 1.05f * fix);
    host->touchUp(kAt);
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), fix);
}

TEST_F(ButtonTest, TouchThatLeavesAndIsCancelledRestoresWithoutActing) {
    build();
    host->touchDown(kAt);
    // Sliding off the button already restores its scale, before the finger lifts. The release
    // outside must then neither call back nor sound.
    host->touchMove(Vec2(20, 20));
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f);
    host->touchUp(Vec2(20, 20));
    EXPECT_EQ(mCalls, 0);
    EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mButton->getScaleY(), 1.0f);
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());
    EXPECT_TRUE(host->audio().played().empty());
}

TEST_F(ButtonTest, InactiveButtonIgnoresEveryTouch) {
    build();
    // 199 is the highest opacity that still ignores touches, and 200 below is the lowest that
    // accepts them. The message casts to int because a uint8_t would print as a character.
    for (uint8_t opacity : {uint8_t(150), uint8_t(199)}) {
        mButton->setOpacity(opacity);
        host->touchDown(kAt);
        EXPECT_FLOAT_EQ(mButton->getScaleX(), 1.0f) << int(opacity);
        host->touchUp(kAt);
    }
    EXPECT_EQ(mCalls, 0);
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());

    mButton->setOpacity(200);
    host->tap(kAt);
    EXPECT_EQ(mCalls, 1);
}

TEST_F(ButtonTest, EmptyCallbackStillScalesAndSounds) {
    build();
    // With an empty callback, the release must skip the call yet still restore the scale and start
    // the sound.
    auto made = mScene->createMenuWithCallback("Exit", {}, true);
    engine::Button* quiet = mScene->addChild(std::move(made));
    quiet->setPosition(360, 200);
    host->touchDown(Vec2(360, 200));
    EXPECT_FLOAT_EQ(quiet->getScaleX(), 1.05f);
    host->touchUp(Vec2(360, 200));
    EXPECT_FLOAT_EQ(quiet->getScaleX(), 1.0f);
    EXPECT_EQ(Sound::getInstance().takeStartedIds(), std::vector<int>{3});
}

TEST_F(ButtonTest, SoundOffKeepsTheButtonWorking) {
    build();
    Sound::getInstance().setSoundOff(true);
    host->tap(kAt);
    // Turned back on before the checks, since the setting belongs to the shared service and would
    // outlast this test.
    Sound::getInstance().setSoundOff(false);
    EXPECT_EQ(mCalls, 1);
    EXPECT_TRUE(host->audio().played().empty());
}

}  // namespace
