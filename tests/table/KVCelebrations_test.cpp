/*
 * Checks the win celebrations: the points computed for circle, heart and frame, and the cards that
 * fly to them on a headless table. The fixture deals first; a test then starts one figure or the
 * random choice, advances past the flight and compares positions and z-orders with the computed
 * points. Heart and frame points are offsets, to be added to the centres (360, 520) and (360,
 * 640), whereas circlePoint already includes its centre. The later tests interfere with a running
 * celebration to see whether it stops or carries on.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/Preferences.h"
#include "app/Sound.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "tests/table/TestTable.h"

namespace {

using engine::Vec2;

// Where the circle puts card i of n.
Vec2 circlePoint(int i, int n) {
    // The angle runs clockwise from the top, because the sine goes to x and the cosine to y. For
    // card 0 it is -0.785, which gives about (162, 838). The step is computed in float and the
    // rest in double, and small rounding differences are covered by expectNear.
    const double theta = double(float(i) * (6.28f / float(n))) - 0.785;
    return {float(360 + 280 * std::sin(theta)), float(640 + 280 * std::cos(theta))};
}

// Looks only at direct children, which is enough for bursts placed straight on the table root.
size_t burstCount(engine::Node* root) {
    size_t count = 0;
    for (engine::Node* child : root->getChildren())
        if (dynamic_cast<engine::ParticleSystemQuad*>(child)) ++count;
    return count;
}

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CelebrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        t = std::make_unique<TableFixture>();
        // A failed assertion here also keeps the test body from running, so no test touches a
        // table that was not built.
        ASSERT_TRUE(t->built);
        t->scene->onStartRandomDeal();
        cards = t->scene->mVec52Cards;
    }
    std::unique_ptr<TableFixture> t;
    // Copies of pointers to cards the table owns; they must be fetched again whenever the table is
    // replaced.
    std::vector<KVCard*> cards;
};

TEST_F(CelebrationTest, CircleSpacesTheCardsAndStacksThemInReverse) {
    t->scene->runEffectWin1();
    for (KVCard* card : cards) EXPECT_TRUE(card->IsOpen());
    // One frame lets the tint take hold before the colour is read.
    t->host->step();
    EXPECT_LT(cards[0]->getDisplayedColor().r, 200);  // tinted grey at the start
    t->host->advance(2.5);
    const int n = int(cards.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        expectNear(cards[size_t(i)]->getPosition(), circlePoint(i, n));
        // Card 0 lies on top with 52 and card 51 at the bottom with 1.
        EXPECT_EQ(cards[size_t(i)]->getLocalZOrder(), n - i);
        const double theta = double(float(i) * (6.28f / float(n))) - 0.785;
        // 57.29578 is the number of degrees in a radian, so card 0 is turned by about -45 degrees.
        EXPECT_NEAR(cards[size_t(i)]->getRotation(), theta * 57.29578, 1e-3);
    }
    // Card 0 sits at -0.785 rad: upper left of the centre.
    EXPECT_LT(cards[0]->getPositionX(), 360);
    EXPECT_GT(cards[0]->getPositionY(), 640);
    EXPECT_EQ(cards[0]->getColor(), engine::Color3B::white());
    EXPECT_TRUE(t->scene->mWinPicture->isVisible());
    EXPECT_EQ(burstCount(t->scene->mTableRoot), 13u);  // every 4th of 52 cards
}

TEST_F(CelebrationTest, BannerWaitsForTheFlight) {
    t->scene->runEffectWin3();
    // The banner and the bursts are absent at 2.4 s and present at 2.6 s, which brackets the
    // moment they appear.
    t->host->advance(2.4);
    EXPECT_FALSE(t->scene->mWinPicture->isVisible());
    EXPECT_EQ(burstCount(t->scene->mTableRoot), 0u);
    t->host->advance(0.2);
    EXPECT_TRUE(t->scene->mWinPicture->isVisible());
    EXPECT_EQ(burstCount(t->scene->mTableRoot), 18u);  // every 3rd of 52 cards
}

TEST(HeartPoints, StartAtTheTopAndCountFourPerStep) {
    const std::vector<Vec2> points = KVGameScene::heartPoints(52);
    ASSERT_EQ(points.size(), 52u);
    // The first step yields two equal points on the left and two on the right, mirrored about x =
    // 0.
    const Vec2 first[] = {{-280, 200}, {-280, 200}, {280, 200}, {280, 200}};
    for (int i = 0; i < 4; ++i) expectNear(points[size_t(i)], first[i]);
    EXPECT_EQ(KVGameScene::heartPoints(104).size(), 104u);
    // The lowest points come from the last t just below 0, close to the tip 200 below the
    // centre.
    float lowest = 0;
    // Starting from 0 means that a figure with no point below the centre fails the upper bound.
    for (Vec2 p : points) lowest = std::min(lowest, p.y);
    EXPECT_GT(lowest, -200);
    EXPECT_LT(lowest, -175);
}

TEST_F(CelebrationTest, HeartSendsBothHalvesToTheirPointsAndLogsTheCount) {
    t->scene->runEffectWin2();
    const auto& lines = t->host->logLines();
    // The line is written as soon as the figure starts, before any time has passed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "pVecPos size : 52"), lines.end());
    t->host->advance(2.5);
    const std::vector<Vec2> points = KVGameScene::heartPoints(52);
    const Vec2 centre(360, 520);
    for (int i = 0; i < 26; ++i) {
        expectNear(cards[size_t(i)]->getPosition(), centre + points[size_t(i)]);
        EXPECT_EQ(cards[size_t(i)]->getLocalZOrder(), 52 - i);
    }
    // The second half is walked from the last card backwards: card 51 gets 1 and card 26 gets 26.
    // Together with the first half's 52 down to 27, no z-order is used twice.
    for (int k = 0; k < 26; ++k) {
        expectNear(cards[size_t(51 - k)]->getPosition(), centre + points[size_t(51 - k)]);
        EXPECT_EQ(cards[size_t(51 - k)]->getLocalZOrder(), k + 1);
    }
    for (KVCard* card : cards) EXPECT_FLOAT_EQ(card->getRotation(), 0);
}

TEST(FramePoints, LieOnTheRectangleInRowsAndColumns) {
    const std::vector<Vec2> points = KVGameScene::framePoints(52);
    ASSERT_EQ(points.size(), 52u);
    // The first 26 points alternate between the top and bottom row, 45 apart from -270 to 270.
    for (int m = 0; m < 13; ++m) {
        expectNear(points[size_t(2 * m)], {-270.0f + 45 * m, 150});
        expectNear(points[size_t(2 * m + 1)], {-270.0f + 45 * m, -150});
    }
    // The other 26 alternate between the right and left column, 25 apart from -150 to 150.
    for (int c = 0; c < 13; ++c) {
        expectNear(points[size_t(26 + 2 * c)], {270, -150.0f + 25 * c});
        expectNear(points[size_t(26 + 2 * c + 1)], {-270, -150.0f + 25 * c});
    }
    // Apart from the corners, which a row and a column both reach, no two cards share a spot.
    std::set<std::pair<float, float>> distinct;
    for (Vec2 p : points) distinct.insert({p.x, p.y});
    // Both a row and a column reach each of the four corners, so 52 - 4 = 48. The set compares
    // floats exactly, so the two ways of reaching a corner must give identical values.
    EXPECT_EQ(distinct.size(), 48u);
    EXPECT_EQ(KVGameScene::framePoints(104).size(), 104u);
}

TEST_F(CelebrationTest, FrameSendsCardNToPointNWithZOrderN) {
    t->scene->runEffectWin3();
    t->host->advance(2.5);
    const std::vector<Vec2> points = KVGameScene::framePoints(52);
    for (int i = 0; i < 52; ++i) {
        expectNear(cards[size_t(i)]->getPosition(), Vec2(360, 640) + points[size_t(i)]);
        // Here later cards lie on top, the opposite of the circle and the heart.
        EXPECT_EQ(cards[size_t(i)]->getLocalZOrder(), i);
    }
}

TEST(SpiderCelebration, HundredAndFourCardsFillEveryFigure) {
    TableFixture t({720, 1280}, 104);
    t.scene->onStartRandomDeal();
    const auto& cards = t.scene->mVec52Cards;
    t.scene->runEffectWin2();
    t.host->advance(2.5);
    const std::vector<Vec2> heart = KVGameScene::heartPoints(104);
    expectNear(cards[0]->getPosition(), Vec2(360, 520) + heart[0]);
    expectNear(cards[103]->getPosition(), Vec2(360, 520) + heart[103]);
    EXPECT_EQ(cards[103]->getLocalZOrder(), 1);
    // Starts a second figure on the same table, so the cards fly on from their heart positions.
    t.scene->runEffectWin1();
    t.host->advance(2.5);
    expectNear(cards[52]->getPosition(), circlePoint(52, 104));
    EXPECT_EQ(cards[52]->getLocalZOrder(), 52);
}

TEST_F(CelebrationTest, WinDrawsItsFigureStopsTheClockAndLoops) {
    // The figure is chosen by one draw (circle below 0.33) and, failing that, a second one
    // (heart below 0.66, otherwise the frame); each figure but the circle is followed by it.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        t->scene->onStartRandomDeal();
        // Seeding comes after the deal, so nothing the deal draws can shift the sequence.
        Common::seedRandom(seed);
        int figure = 1;
        // Repeats the draws in the same order as the celebration: the second is taken only when
        // the first does not choose the circle. The generator is then seeded again so that
        // runEffectWin gets the same numbers.
        if (!(Common::randomUnit() < 0.33)) figure = Common::randomUnit() < 0.66 ? 2 : 3;
        Common::seedRandom(seed);
        // Discards the sounds started earlier, so the list read below belongs to the win alone.
        Sound::getInstance().takeStartedIds();
        t->scene->runEffectWin();
        EXPECT_FALSE(t->scene->isPlaying());
        const std::vector<int> sounds = Sound::getInstance().takeStartedIds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), 2), sounds.end());
        // The loop's first step starts the figure; the cards' flights begin a frame later.
        t->host->step();
        t->host->advance(2.5);
        const Vec2 expected = figure == 1   ? circlePoint(0, 52)
                              : figure == 2 ? Vec2(360, 520) + KVGameScene::heartPoints(52)[0]
                                            : Vec2(360, 640) + KVGameScene::framePoints(52)[0];
        expectNear(cards[0]->getPosition(), expected);
        t->host->advance(4.0);  // the circle follows 4 s after the start, or repeats
        expectNear(cards[0]->getPosition(), circlePoint(0, 52));
        const int seconds = t->scene->getSeconds();
        t->host->advance(2.0);
        EXPECT_EQ(t->scene->getSeconds(), seconds);
    }
}

// Another card look chosen during a celebration: the figure flies on exactly as it would
// have, the cards in their new faces.
TEST_F(CelebrationTest, ChangingTheCardLookLetsTheCelebrationGoOn) {
    // Runs one seeded celebration on a new table and samples all cards every half second. Both
    // runs use the same seed, so only the change of look can make them differ.
    auto celebrate = [&](bool reskin) {
        // Destroys the old table before the new one is built, so the two never exist together.
        t.reset();
        t = std::make_unique<TableFixture>();
        cards = t->scene->mVec52Cards;
        t->scene->onStartRandomDeal();
        Common::seedRandom(4);
        t->scene->runEffectWin();
        // Falls in the middle of the first flight, when a restart or a jump would show up in the
        // samples.
        t->host->advance(1.3);
        if (reskin) Preferences::getInstance().setCardFaces(CardFaces::FourColour);
        std::vector<std::pair<Vec2, int>> seen;
        // The samples reach 5.3 s, beyond the 4 s mark where the next figure starts.
        for (int step = 0; step < 8; ++step) {
            t->host->advance(0.5);
            for (KVCard* card : cards)
                seen.emplace_back(card->getPosition(), card->getLocalZOrder());
        }
        EXPECT_GT(t->scene->getNumberOfRunningActions(), 0u) << "the loop goes on";
        return seen;
    };
    const auto plain = celebrate(false);
    const auto reskinned = celebrate(true);
    EXPECT_EQ(reskinned, plain);
    for (KVCard* card : cards) {
        const int suit = card->getKindCard();
        // The four-colour look replaces the pictures of suits 2 and 3 only. The cards checked are
        // those of the second run, the one with the new look.
        EXPECT_EQ(card->getFacePicture()->getTexture()->getSource(),
                  std::string(suit == 2 || suit == 3 ? "cards_four/" : "cards_new/") + "poker" +
                      std::to_string(card->getIndex()) + ".png");
    }
    // The setting belongs to a shared instance and would otherwise carry over into later tests.
    Preferences::getInstance().setCardFaces(CardFaces::Classic);
}

TEST_F(CelebrationTest, ANewDealStopsTheCelebrationLoop) {
    t->scene->runEffectWin();
    t->host->advance(1.0);
    t->scene->onStartRandomDeal();
    EXPECT_EQ(t->scene->getNumberOfRunningActions(), 0u);
    t->host->advance(10.0);
    // This is where a deal gathers the cards, 100 above the top of the 1280-high table. A
    // surviving loop would have carried them off within ten seconds.
    for (KVCard* card : cards) EXPECT_EQ(card->getPosition(), Vec2(360, 1380));
    EXPECT_FALSE(t->scene->mWinPicture->isVisible());
}

TEST_F(CelebrationTest, ADealDuringTheCircleTakesItsTintOff) {
    t->scene->runEffectWin1();
    t->host->advance(1.0);
    // Confirms that the deal interrupts a tinted card; without a tint the final check would prove
    // nothing.
    ASSERT_NE(cards[0]->getColor(), engine::Color3B::white());
    t->scene->onStartRandomDeal();
    t->host->advance(2.0);
    for (KVCard* card : cards) EXPECT_EQ(card->getColor(), engine::Color3B::white());
}

TEST_F(CelebrationTest, GoalBurstsGoOnTheTableAboveTheCards) {
    t->scene->runEffectGoals({100, 200}, 3);
    ASSERT_EQ(burstCount(t->scene->mTableRoot), 1u);
    for (engine::Node* child : t->scene->mTableRoot->getChildren()) {
        if (!dynamic_cast<engine::ParticleSystemQuad*>(child)) continue;
        EXPECT_EQ(child->getLocalZOrder(), 888);
        EXPECT_EQ(child->getPosition(), Vec2(100, 200));
    }
    // Numbers 0 and 5 draw nothing, so the count stays at one.
    t->scene->runEffectGoals({100, 200}, 0);
    t->scene->runEffectGoals({100, 200}, 5);
    EXPECT_EQ(burstCount(t->scene->mTableRoot), 1u);
}

}  // namespace
