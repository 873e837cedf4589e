// Our span loops must draw exactly what pixman's composites drew before them (nearest
// texel through the same fixed-point transform, tints as a tinted copy or as two passes of
// light), byte for byte, whatever the angle, scale, opacity, tint or operator.
#include "engine/backends/pixman/QuadSpans.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Rows carry no padding, so the width is also the stride: in pixels for the span loops, times 4 in
// bytes for pixman.
constexpr int kTargetW = 97, kTargetH = 83;

// A card-like picture: transparent rounded corners, a soft edge, an opaque interior with
// detail, premultiplied.
std::vector<uint32_t> picture(int w, int h, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest border: ring 0 is clear, ring 1 takes an alpha from 40 to
            // 219, the rest is opaque.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            uint32_t a = edge == 0 ? 0 : edge == 1 ? 40 + random() % 180 : 255;
            if (x < 3 && y < 3) a = 0;  // a corner
            // Scaling by alpha with rounding keeps a channel from exceeding it, as premultiplied
            // pixels require: 200 at alpha 100 gives 20127 / 255 = 78.
            const auto channel = [&] { return (uint32_t(random() % 256) * a + 127) / 255; };
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                a << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
    return pixels;
}

std::vector<uint32_t> background(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t(kTargetW) * size_t(kTargetH));
    for (uint32_t& p : pixels) {
        const uint32_t a = random() % 256;
        // The modulus keeps each channel between 0 and alpha, so the target is validly
        // premultiplied at every opacity, 0 included.
        const auto channel = [&] { return uint32_t(random() % (a + 1)); };
        p = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return pixels;
}

struct Case {
    // Becomes the test's suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    double degrees, scale;  // how the picture is turned and sized on the target
    bool mirrored;
    spans::Blend blend;
};

// The source picture as the old drawing tinted it: a copy, channel by channel.
std::vector<uint32_t> tintedCopy(std::vector<uint32_t> pixels, uint32_t tint) {
    // The tint is 0xRRGGBB; its red is not masked, so the top byte must be zero. Alpha is left
    // alone and a channel can only shrink, so the pixels stay premultiplied: 200 under tint 128
    // becomes 25727 / 255 = 100.
    const uint32_t tr = tint >> 16, tg = (tint >> 8) & 0xff, tb = tint & 0xff;
    for (uint32_t& p : pixels) {
        const uint32_t r = (((p >> 16) & 0xff) * tr + 127) / 255;
        const uint32_t g = (((p >> 8) & 0xff) * tg + 127) / 255;
        const uint32_t b = ((p & 0xff) * tb + 127) / 255;
        p = (p & 0xff000000u) | r << 16 | g << 8 | b;
    }
    return pixels;
}

// What pixman draws for the blend: the reference.
void pixmanDraw(std::vector<uint32_t>& target, std::vector<uint32_t> source, int w, int h,
                const pixman_transform_t* transform, int sx, int sy, const spans::Blend& b) {
    const bool white = b.tint == 0xffffff;
    if (!white && !b.tintAsLight) source = tintedCopy(source, b.tint);
    // pixman works straight on the vectors' memory and does not own it, so both must outlive the
    // images.
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kTargetW, kTargetH, target.data(), kTargetW * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, source.data(), w * 4);
    if (transform) {
        // Nearest matches the span loops, which pick one texel per pixel without mixing. Outside
        // the picture pixman's default repeat gives transparent, so the target stays as it was
        // there.
        pixman_image_set_transform(src, transform);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    // The factor 257 widens 8 bits to 16 exactly: 255 becomes 65535. At full opacity no mask is
    // needed.
    const pixman_color_t alphaColor{0, 0, 0, uint16_t(b.alpha * 257)};
    pixman_image_t* mask = b.alpha == 255 ? nullptr : pixman_image_create_solid_fill(&alphaColor);
    if (white || !b.tintAsLight) {
        pixman_image_composite32(b.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, sx,
                                 sy, 0, 0, 0, 0, kTargetW, kTargetH);
    } else {
        // The first pass dims the target by the source's alpha times the opacity, the second adds
        // the tinted light. An additive blend must not darken what is below, so it takes the
        // second pass alone.
        if (!b.additive) {
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, mask, dst, sx, sy, 0, 0, 0, 0,
                                     kTargetW, kTargetH);
        }
        // Rounded to 8 bits before widening: green 0x40 at opacity 230 gives 14847 / 255 = 58,
        // then 58 * 257 = 14906.
        const auto channel = [&](uint32_t c) { return uint16_t((c * b.alpha + 127) / 255 * 257); };
        const pixman_color_t light{channel(b.tint >> 16), channel((b.tint >> 8) & 0xff),
                                   channel(b.tint & 0xff), uint16_t(b.alpha * 257)};
        pixman_image_t* lightMask = pixman_image_create_solid_fill(&light);
        // Makes each mask channel scale its own source channel; without it the mask's alpha alone
        // would count and the tint would be lost.
        pixman_image_set_component_alpha(lightMask, 1);
        pixman_image_composite32(PIXMAN_OP_ADD, src, lightMask, dst, sx, sy, 0, 0, 0, 0, kTargetW,
                                 kTargetH);
        pixman_image_unref(lightMask);
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

spans::Blend blend(uint32_t tint, bool light, uint8_t alpha, bool additive) {
    spans::Blend b;
    b.tint = tint;
    b.tintAsLight = light;
    b.alpha = alpha;
    b.additive = additive;
    return b;
}

const Case kCases[] = {
    {"Plain17Degrees", 17, 1.3, false, blend(0xffffff, false, 255, false)},
    {"Faded200Degrees", 200, 0.8, false, blend(0xffffff, false, 128, false)},
    {"TintedCopy33Degrees", 33, 1.0, false, blend(0xa0c0ff, false, 255, false)},
    {"TintedCopyFadedMirrored", -71, 1.7, true, blend(0x808080, false, 200, false)},
    {"LightTint", 45, 0.6, false, blend(0xff4020, true, 230, false)},
    {"LightTintOpaque", 300, 2.2, false, blend(0x30ff90, true, 255, false)},
    {"Additive", 12, 1.1, false, blend(0xffffff, false, 255, true)},
    {"AdditiveFadedLight", 99, 0.9, false, blend(0xffd050, true, 77, true)},
    {"AdditiveTintedCopy", 150, 1.4, false, blend(0x60a0ff, false, 140, true)},
    {"QuarterTurn", 90, 1.0, false, blend(0xffffff, false, 255, false)},
    {"UprightShrunk", 0, 0.5, false, blend(0xffffff, false, 255, false)},
};

class TurnedQuads : public ::testing::TestWithParam<Case> {};

TEST_P(TurnedQuads, DrawWhatPixmanDrewByteForByte) {
    const Case& c = GetParam();
    constexpr int kW = 41, kH = 57;
    const std::vector<uint32_t> source = picture(kW, kH, 3);
    // Target pixel = centre + R S (texel - picture centre).
    const double angle = c.degrees * M_PI / 180.0;
    const double sx = c.scale * (c.mirrored ? -1 : 1), sy = c.scale;
    pixman_f_transform forward{};
    forward.m[0][0] = std::cos(angle) * sx;
    forward.m[0][1] = -std::sin(angle) * sy;
    forward.m[1][0] = std::sin(angle) * sx;
    forward.m[1][1] = std::cos(angle) * sy;
    // Sets the shift so that the picture's centre, (20.5, 28.5), lands on (48.3, 40.7), near the
    // middle of the target.
    forward.m[0][2] = 48.3 - forward.m[0][0] * kW / 2 - forward.m[0][1] * kH / 2;
    forward.m[1][2] = 40.7 - forward.m[1][0] * kW / 2 - forward.m[1][1] * kH / 2;
    forward.m[2][2] = 1;
    pixman_f_transform inverse;
    pixman_transform_t fixed;
    // pixman maps target pixels back to texels, so it needs the inverse. Both drawings then share
    // the one fixed-point matrix, and rounding in its conversion cannot set them apart.
    ASSERT_TRUE(pixman_f_transform_invert(&inverse, &forward));
    ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&fixed, &inverse));

    std::vector<uint32_t> expected = background(5);
    std::vector<uint32_t> actual = expected;
    pixmanDraw(expected, source, kW, kH, &fixed, 0, 0, c.blend);
    spans::Stepping map{};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) map.m[i][j] = fixed.matrix[i][j];
    }
    // Drawn in two halves, as two damaged rectangles would draw it.
    const spans::Pixels target{actual.data(), kTargetW, kTargetW, kTargetH};
    const spans::ConstPixels from{source.data(), kW, kW, kH};
    // Rows 0 to 39, then the other 43. The second call has to sample from row 40 just as one
    // unbroken pass would, or the seam shows up in the count.
    spans::drawMapped(target, 0, 0, kTargetW, 40, from, map, c.blend);
    spans::drawMapped(target, 0, 40, kTargetW, kTargetH - 40, from, map, c.blend);
    int differing = 0;
    // Counted, so that a failure tells how many of the 8051 pixels are off.
    for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(expected, background(5));  // the quad drew something
}

INSTANTIATE_TEST_SUITE_P(Blends, TurnedQuads, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UprightQuads, TintAndOpacityOnTheWayEqualATintedCopy) {
    constexpr int kW = 60, kH = 50;
    const std::vector<uint32_t> source = picture(kW, kH, 9);
    const spans::Blend blends[] = {blend(0x9090ff, false, 255, false),
                                   blend(0x404040, false, 120, false),
                                   blend(0xffa0a0, false, 200, true)};
    for (const spans::Blend& b : blends) {
        SCOPED_TRACE(b.tint);
        std::vector<uint32_t> expected = background(8);
        std::vector<uint32_t> actual = expected;
        // The picture's texel (7, 4) on target pixel (0, 0): cut by the target's edges.
        pixmanDraw(expected, source, kW, kH, nullptr, 7, 4, b);
        const spans::Pixels target{actual.data(), kTargetW, kTargetW, kTargetH};
        // Only the 53 by 46 texels left after the offset are drawn here, while pixman is given the
        // whole target; past the picture its source is transparent and changes nothing.
        spans::drawUpright(target, 0, 0, kW - 7, kH - 4, {source.data(), kW, kW, kH}, 7, 4, b);
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
