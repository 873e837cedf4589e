/*
 * Runs toast messages in a scene on a headless host and checks their panel, their pop-in and their
 * removal. The fixture keeps a plain pointer to the scene, and the tests hold plain pointers to
 * toasts that the scene owns. Each timing test calls show, moves the clock with host.advance and
 * then looks for the toast among the scene's children.
 */
#include "app/KorvaneToast.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

class KorvaneToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        mScene = scene.get();
        host.runScene(std::move(scene));
    }
    KorvaneToast* addToast() { return mScene->addChild(KorvaneToast::create(), 999); }
    // Compares addresses without dereferencing toast, so it can be asked about a toast that has
    // already removed itself.
    bool hasToast(KorvaneToast* toast) const {
        for (engine::Node* child : mScene->getChildren())
            if (child == toast) return true;
        return false;
    }

    HeadlessHost host;
    engine::Scene* mScene = nullptr;
};

TEST_F(KorvaneToastTest, BuildsPanelBelowLabel) {
    KorvaneToast* toast = addToast();
    ASSERT_NE(toast->getPanel(), nullptr);
    ASSERT_NE(toast->getLabel(), nullptr);
    EXPECT_EQ(toast->getChildren().front(), toast->getPanel());
    EXPECT_EQ(toast->getChildren().back(), toast->getLabel());
    EXPECT_EQ(toast->getLabel()->getString(), "Voz");
    EXPECT_FLOAT_EQ(toast->getLabel()->getFontSize(), 36.0f);
    EXPECT_EQ(toast->getPanel()->getOpacity(), KorvaneToast::kPanelOpacity);
    EXPECT_GE(KorvaneToast::kPanelOpacity, 180);
    EXPECT_FLOAT_EQ(toast->getScale(), 0.1f);
}

TEST_F(KorvaneToastTest, PopsInOverATenthOfASecond) {
    KorvaneToast* toast = addToast();
    toast->show("No hint!", 3);
    host.advance(0.1);
    EXPECT_FLOAT_EQ(toast->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(toast->getScaleY(), 1.0f);
}

TEST_F(KorvaneToastTest, PanelFollowsTheTextWidth) {
    KorvaneToast* shortToast = addToast();
    shortToast->show("Hi", 2);
    KorvaneToast* longToast = addToast();
    longToast->show("A much longer message than the other one", 2);
    // The longest message the game shows is drawn smaller, inside the 720-unit screen.
    KorvaneToast* longest = addToast();
    longest->show("Your saved games could not be read; a copy was kept", 2);
    for (KorvaneToast* toast : {shortToast, longToast, longest}) {
        // Content size leaves the label's own scale out, so the drawn width is the product. The
        // 680 limit leaves at most 640 for the text: a label 800 wide would need a scale of 0.8 to
        // fit.
        const float shown =
            toast->getLabel()->getContentSize().width * toast->getLabel()->getScaleX();
        EXPECT_FLOAT_EQ(toast->getPanel()->getContentSize().width, shown + 40);
        EXPECT_FLOAT_EQ(toast->getPanel()->getContentSize().height, 80);
        EXPECT_LE(toast->getPanel()->getContentSize().width, 680);
    }
    EXPECT_FLOAT_EQ(shortToast->getLabel()->getScaleX(), 1.0f);
    EXPECT_LT(longest->getLabel()->getScaleX(), 1.0f);
    EXPECT_GT(longToast->getPanel()->getContentSize().width,
              shortToast->getPanel()->getContentSize().width);
    // A label with no glyphs could measure 0 and still satisfy the panel check above with 0 + 40.
    EXPECT_GT(shortToast->getLabel()->getContentSize().width, 0) << "the font did not load";
}

struct Stay {
    float asked;
    double kept;
};

class KorvaneToastStayTest : public KorvaneToastTest, public ::testing::WithParamInterface<Stay> {};

TEST_P(KorvaneToastStayTest, StaysForTheClampedTimeThenRemovesItself) {
    const Stay stay = GetParam();
    KorvaneToast* toast = addToast();
    toast->show("No hint!", stay.asked);
    // Looks 0.05 s before and 0.05 s after the expected end; for a stay of 1 s that is at 0.95 and
    // 1.05.
    host.advance(stay.kept - 0.05);
    EXPECT_TRUE(hasToast(toast));
    host.advance(0.1);
    EXPECT_FALSE(hasToast(toast));
}

// 0.5 and -3 are raised to 1 second, 4 passes unchanged and 30 is cut to 20.
INSTANTIATE_TEST_SUITE_P(Clamping, KorvaneToastStayTest,
                         ::testing::Values(Stay{0.5f, 1.0}, Stay{-3.0f, 1.0}, Stay{4.0f, 4.0},
                                           Stay{30.0f, 20.0}));

TEST_F(KorvaneToastTest, TwoToastsKeepTheirOwnSchedules) {
    KorvaneToast* first = addToast();
    first->show("one", 2);
    host.advance(0.5);
    KorvaneToast* second = addToast();
    second->show("two", 2);
    // The clock is now at 2.1 s: the first toast has passed its 2 s, while the second has used 1.6
    // of its own.
    host.advance(1.6);
    EXPECT_FALSE(hasToast(first));
    EXPECT_TRUE(hasToast(second));
    host.advance(0.5);
    EXPECT_FALSE(hasToast(second));
}

}  // namespace
