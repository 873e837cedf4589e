#include <gtest/gtest.h>

#include <climits>

#include "table/Counters.h"

namespace {

TEST(Counters, AdditionsStayWithinRangeFromAnyStart) {
    struct Case {
        int value, step, expected;
    };
    const Case cases[] = {
        {0, 5, 5},
        {Counters::kMax - 3, 5, Counters::kMax},
        {Counters::kMax, 1, Counters::kMax},
        {INT_MAX, INT_MAX, Counters::kMax},  // the sum of two ints must not wrap
        {INT_MIN, -1, 0},
        {-1, 1, 0},  // the reset's start: one tick shows 00:00
        {3, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.step);
        EXPECT_EQ(Counters::add(c.value, c.step), c.expected);
    }
    EXPECT_EQ(Counters::clamp(LLONG_MAX), Counters::kMax);
    EXPECT_EQ(Counters::clamp(LLONG_MIN), 0);
}

}  // namespace
