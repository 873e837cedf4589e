/*
 * Checks the shared helpers of Common: random numbers, text cutting and splitting, node scaling
 * and building animations. The random tests seed the generator, take a raw draw, then seed it
 * again with the same number, so the helper under test meets the very same draw and its result can
 * be computed beforehand. The scaling and animation tests create a HeadlessHost before they touch
 * nodes, the director or its frame cache.
 */
#include "app/Common.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

TEST(CommonTest, GetInstanceYieldsOneObject) {
    EXPECT_EQ(&Common::getInstance(), &Common::getInstance());
}

TEST(CommonTest, RandomUnitFollowsRandInSinglePrecision) {
    Common::seedRandom(1234);
    const int raw = Common::randomValue();
    Common::seedRandom(1234);
    // Compared for exact equality, so the expected value is also computed in float: the raw draw
    // times 2 to the power of -31, which turns 1073741824 into 0.5.
    EXPECT_EQ(Common::randomUnit(), static_cast<float>(raw) * 0x1p-31f);
}

TEST(CommonTest, KVrandomWithEmptyRangeReturnsLo) {
    struct Case {
        int lo, hi, expected;
    };
    // One range with equal ends and two with the ends reversed; each must give lo.
    for (Case c : {Case{5, 5, 5}, Case{7, 3, 7}, Case{-2, -9, -2}}) {
        Common::seedRandom(1);
        const int before = Common::randomValue();
        Common::seedRandom(1);
        EXPECT_EQ(Common::getInstance().KVrandom(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi;
        // An empty range draws nothing, so the sequence of later draws is unchanged.
        EXPECT_EQ(Common::randomValue(), before);
    }
}

// Both ends belong to the range, so 3 must turn up as well. With 2000 draws over four values, a
// missing one points to the range and not to chance.
TEST(CommonTest, KVrandomCoversTheWholeRangeAndNothingElse) {
    Common::seedRandom(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Common::getInstance().KVrandom(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(CommonTest, KVrandomUsesOneDrawPerValue) {
    Common::seedRandom(5);
    const float r = static_cast<float>(Common::randomValue()) * 0x1p-31f;
    Common::seedRandom(5);
    // 10 to 19 holds ten values, hence the factor 10: a unit value of 0.37 gives 10 + 3 = 13.
    EXPECT_EQ(Common::getInstance().KVrandom(10, 19), 10 + static_cast<int>(10.0f * r));
}

TEST(CommonTest, KVrandomWithSkipsAvoidsBothValuesWhenPercentIsZero) {
    Common::seedRandom(3);
    std::set<int> seen;
    // The arguments are the range 0 to 3, the two values to avoid, 1 and 2, and the percentage
    // that lets them through. At 0 just the ends of the range may appear.
    for (int i = 0; i < 1000; ++i) seen.insert(Common::getInstance().KVrandom(0, 3, 1, 2, 0));
    EXPECT_EQ(seen, (std::set<int>{0, 3}));
}

TEST(CommonTest, KVrandomWithSkipsAllowsThemWhenPercentIsHundred) {
    Common::seedRandom(4);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Common::getInstance().KVrandom(0, 3, 1, 2, 100));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// Empty pieces are kept wherever they stand, and an empty text gives one empty piece, so there is
// always one piece more than there are separators.
TEST(CommonTest, SplitString) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        Pieces expected;
    };
    const Case cases[] = {
        {"12:4:5:-1:3", {"12", "4", "5", "-1", "3"}},
        {"a:b", {"a", "b"}},
        {"a::b", {"a", "", "b"}},
        {"a:", {"a", ""}},
        {":a", {"", "a"}},
        {"", {""}},
        {"nocolon", {"nocolon"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::splitString(c.text, ":"), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(Common::splitString("1,2#3,4#", "#"), (Pieces{"1,2", "3,4", ""}));
    // A separator of two characters is matched as a whole, so the single "-" stays inside its
    // piece.
    EXPECT_EQ(Common::splitString("a--b-c", "--"), (Pieces{"a", "b-c"}));
}

// A length beyond the text returns all of it, and zero or a negative length returns nothing.
TEST(CommonTest, CutString) {
    struct Case {
        std::string text;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"}, {"abcdef", 10, "abcdef"}, {"abcdef", 6, "abcdef"},
        {"abcdef", 0, ""},    {"abcdef", -4, ""},       {"", 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::cutString(c.text, c.n), c.expected) << c.text << " " << c.n;
    }
}

struct ScaleCase {
    engine::Size frame;
    float expectedX, expectedY;
};

class AutoScaleNodeTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AutoScaleNodeTest, CorrectsOneAxisOfTheCurrentScale) {
    const ScaleCase& c = GetParam();
    HeadlessHost::Options options;
    options.frameSize = c.frame;
    HeadlessHost host(options);
    auto node = engine::Node::create();
    // Starting from 2 rather than 1 shows that the correction multiplies the scale the node
    // already has: for 1080 x 2160 the y scale must be about 1.78, where overwriting would leave
    // 0.89.
    node->setScale(2.0f);
    Common::getInstance().autoScaleNode(node.get());
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f * c.expectedX);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f * c.expectedY);
}

// The factors follow from comparing each frame with 9:16. 1080 x 2160 is 0.5 wide per unit of
// height, and 0.5 / 0.5625 = 8/9 shrinks y; 1536 x 2048 is 0.75, and 0.5625 / 0.75 = 0.75 shrinks
// x.
INSTANTIATE_TEST_SUITE_P(Frames, AutoScaleNodeTest,
                         ::testing::Values(ScaleCase{{720, 1280}, 1.0f, 1.0f},
                                           ScaleCase{{1080, 1920}, 1.0f, 1.0f},
                                           ScaleCase{{1080, 2160}, 1.0f, 8.0f / 9.0f},
                                           ScaleCase{{1536, 2048}, 0.75f, 1.0f}));

TEST(CommonTest, AnimationFromFilesHasOneFramePerNameEvenWhenMissing) {
    HeadlessHost host;
    auto animate = Common::getInstance().createAnimation("no/such/frame", 2, 5, 0.1f);
    ASSERT_TRUE(animate);
    // Numbers 2 to 5 count both ends, which makes four frames, and four delays of 0.1 make the
    // duration of 0.4 below.
    EXPECT_EQ(animate->getAnimation().getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(animate->getAnimation().getDelayPerUnit(), 0.1f);
    EXPECT_NEAR(animate->getDuration(), 0.4, 1e-6);
}

TEST(CommonTest, AnimationFromTheFrameCacheTakesTheNamedFrames) {
    HeadlessHost host;
    auto& cache = engine::Director::getInstance().getSpriteFrameCache();
    // The cached names are the prefix, the number and ".png". The two rects differ in x, so the
    // checks below also prove the order of the frames.
    cache.addSpriteFrame("spark1.png", engine::SpriteFrame{nullptr, engine::Rect(0, 0, 4, 4)});
    cache.addSpriteFrame("spark2.png", engine::SpriteFrame{nullptr, engine::Rect(4, 0, 4, 4)});
    auto animate = Common::getInstance().createAnimationFramCache("spark", 1, 2, 0.05f);
    ASSERT_TRUE(animate);
    const auto& frames = animate->getAnimation().getFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].rect, engine::Rect(0, 0, 4, 4));
    EXPECT_EQ(frames[1].rect, engine::Rect(4, 0, 4, 4));
}

}  // namespace
