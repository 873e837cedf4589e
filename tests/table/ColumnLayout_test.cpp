/*
 * Checks how a column's card positions are fitted above a lowest allowed place. Positions are y
 * values that fall from the fan's top, and the expected ones come from the natural gaps times a
 * scale.
 */
#include "table/ColumnLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fan like Spider's: first card at 900, gaps 17.5 / 35, index readable down to 19.5.
constexpr ColumnFan kFan{900, 17.5f, 35, 19.5f};

// Each place is the one before it less the scaled gap for that pair's faces, so rounding adds up
// along the column and the comparison below needs a tolerance.
std::vector<float> natural(const std::vector<bool>& up, float scale = 1) {
    std::vector<float> out{kFan.topY};
    for (size_t i = 1; i < up.size(); ++i) {
        out.push_back(out.back() - ColumnLayout::naturalGap(kFan, up[i - 1], up[i]) * scale);
    }
    return out;
}

std::vector<bool> faces(int down, int up) {
    std::vector<bool> out(size_t(down), false);
    out.insert(out.end(), size_t(up), true);
    return out;
}

TEST(ColumnLayout, LongColumnsCloseUpAndShortOnesKeepOrRegainTheirGaps) {
    struct Case {
        const char* what;
        std::vector<bool> up;
        std::vector<float> placed;
        float lowest;
        std::vector<float> expected;
    };
    const auto up26 = faces(5, 21);
    const auto up6 = faces(2, 4);
    // 26 cards need 5 x 17.5 + 20 x 35 = 787.5; 700 of room squeezes every gap by 8/9.
    const float squeeze = 700.0f / 787.5f;
    // In the first row the gaps of 22 exceed the natural 17.5 yet stay, as the column ends at 751,
    // well above 200. With 600 as the lowest place, fitting would need face-up gaps of about 13.3;
    // they stop at 19.5, so the column ends near 461, past the limit.
    const Case cases[] = {
        {"a short column keeps its places",
         up6,
         {900, 878, 856, 821, 786, 751},
         200,
         {900, 878, 856, 821, 786, 751}},
        {"a long column closes up to end at the lowest place", up26, natural(up26), 200,
         natural(up26, squeeze)},
        {"a long one placed closed up already stays so", up26, natural(up26, squeeze), 200,
         natural(up26, squeeze)},
        {"a shortened column that fits again opens out", up6, natural(up6, 0.5f), 200,
         natural(up6)},
        {"face-up gaps stop where the index could no longer be read", up26, natural(up26), 600,
         natural(up26, 19.5f / 35)},
        {"a single card stays", {true}, {900}, 950, {900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> got = ColumnLayout::fit(c.placed, c.up, kFan, c.lowest);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-3) << i;
    }
}

}  // namespace
