#include "app/RandomSequence.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::int32_t> firstValues(std::uint32_t seed, int count) {
    RandomSequence sequence(seed);
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(sequence.next());
    return values;
}

// Pinned outputs: these hold in every build, so a seed deals the same cards everywhere.
TEST(RandomSequenceTest, GivesTheSameValuesForASeedInEveryBuild) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::int32_t> expected;
    };
    for (const Case& c : {
             Case{1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
             Case{0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
         }) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(firstValues(c.seed, 5), c.expected);
    }
}

TEST(RandomSequenceTest, ReseedingRestartsTheSequence) {
    RandomSequence sequence(42);
    const std::int32_t first = sequence.next();
    sequence.next();
    sequence.seed(42);
    EXPECT_EQ(sequence.next(), first);
    EXPECT_NE(firstValues(42, 3), firstValues(43, 3));
}

#ifdef __GLIBC__
// Where the C library is glibc, its rand() follows the same algorithm: the generator keeps
// every deal a seed gave before it replaced rand(), across the whole seed range.
TEST(RandomSequenceTest, MatchesGlibcRandOverTheSeedRange) {
    for (std::uint32_t seed : {0u, 1u, 7u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        RandomSequence sequence(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(sequence.next(), std::rand()) << "draw " << i;
    }
}
#endif

TEST(RandomSequenceTest, ValuesStayWithinThirtyOneBits) {
    RandomSequence sequence(0xffffffffu);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = sequence.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RandomSequence::kMax);
    }
}

}  // namespace
