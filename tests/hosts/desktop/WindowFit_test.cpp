/*
 * Checks the arithmetic that places a phone-shaped frame in a desktop window. The frame's height
 * stays between 1.6 and 2.2 times its width, and the rest of the window is felt. The tests cover
 * the frame's rectangle, the mapping of window points into it, the size of the first window, and
 * the stored placement, which is text that must parse and then show on a display before it is
 * used.
 */
#include "hosts/desktop/WindowFit.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.origin, want.origin);
    EXPECT_EQ(got.size, want.size);
}
}  // namespace

TEST(WindowFit, TheFrameKeepsAPhonesProportionsCentredInAnyWindow) {
    struct Case {
        const char* name;
        Size window;
        Rect frame;
    };
    // Too tall: 400 * 2.2 = 880, leaving (1000 - 880) / 2 = 60 above. Too wide: 768 / 1.6 = 480,
    // leaving (1366 - 480) / 2 = 443 at the left. The square's 187.5 is rounded down to 187.
    const Case cases[] = {
        {"the phone's own", {411, 846}, {0, 0, 411, 846}},
        {"shortest phone shape", {500, 800}, {0, 0, 500, 800}},
        {"tallest phone shape", {500, 1100}, {0, 0, 500, 1100}},
        {"too tall: felt above and below", {400, 1000}, {0, 60, 400, 880}},
        {"wide: felt left and right", {1366, 768}, {443, 0, 480, 768}},
        {"square", {1000, 1000}, {187, 0, 625, 1000}},
        {"a 4K screen in pixels", {3840, 2160}, {1245, 0, 1350, 2160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(fit::frameInWindow(c.window), c.frame);
    }
    // A frame laid out for one shape keeps it in every window.
    expectRect(fit::frameInWindow({411, 1000}, 2.0f, 2.0f), {0, 89, 411, 822});
    // A window without a size gives an empty frame.
    expectRect(fit::frameInWindow({0, 0}), {});
}

TEST(WindowFit, PointsMapOntoTheFrameAndTheFeltIsOutside) {
    const Rect frame(443, 0, 480, 768);  // a 1366 x 768 window
    const Size frameSize(411.42856f, 845.7143f);
    struct Case {
        Vec2 point;
        bool inside;
        Vec2 at;
    };
    // Each axis has its own scale: 683 is 240 into the frame, and 240 * 411.43 / 480 = 205.71. The
    // left edge at 443 is inside, while the right one at 443 + 480 = 923 is already outside.
    // Points on the felt are still mapped, to places beyond the frame.
    const Case cases[] = {
        {{443, 0}, true, {0, 0}},
        {{442.5f, 300}, false, {-0.4286f, 330.357f}},
        {{922.9f, 767.9f}, true, {411.34f, 845.604f}},
        {{923, 100}, false, {411.4286f, 110.119f}},
        {{683, 384}, true, {205.714f, 422.857f}},
        {{100, 384}, false, {-294.0f, 422.857f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const fit::FramePoint p = fit::windowToFrame(frame, c.point, frameSize);
        EXPECT_EQ(p.inside, c.inside);
        EXPECT_NEAR(p.at.x, c.at.x, 0.01f);
        EXPECT_NEAR(p.at.y, c.at.y, 0.01f);
    }
}

TEST(WindowFit, TheFirstWindowShrinksToFitSmallScreens) {
    const Size phone(411, 846);
    struct Case {
        const char* name;
        Size usable;
        Size window;
    };
    // The height is held to 90 % of the usable one and the width follows: 740 * 0.9 = 666, and 666
    // * 411 / 846 gives 324. Without a known display the phone's size is kept.
    const Case cases[] = {
        {"1080p desktop", {1920, 1050}, {411, 846}},
        {"768-pixel laptop", {1366, 740}, {324, 666}},
        {"no display known", {0, 0}, {411, 846}},
        {"narrow and short", {300, 400}, {175, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fit::firstWindowSize(phone, c.usable), c.window);
    }
}

TEST(WindowFit, APlacementIsKeptAsTextAndRestoredOnlyWhereItShows) {
    const fit::Placement p{120, 40, 336, 691};
    EXPECT_EQ(p.text(), "120,40,336,691");
    const auto back = fit::Placement::parse(p.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), p.text());
    // Besides wrong counts and stray letters, well-formed text is refused for a width of 0 or a
    // height of 99999.
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "0,0,0,100", "0,0,100,99999", "1,2,3,4x"}) {
        EXPECT_FALSE(fit::Placement::parse(bad)) << bad;
    }
    const Rect screen(0, 0, 1366, 740);
    EXPECT_TRUE(p.showsOn(screen));
}

TEST(WindowFit, ARestoredPlacementIsNoLargerThanTheDisplayAndMostlyOnIt) {
    struct Case {
        const char* name;
        fit::Placement placement;
        bool shows;
    };
    const Rect screen(0, 0, 1366, 740);
    // With a quarter off the edge, 252 of 336 pixels still show and that is enough; a strip of 64
    // is not. A window larger than the display is refused wherever it lies. Near the int limits, x
    // plus width does not fit an int, so the sum must not be taken in one.
    const Case cases[] = {
        {"where the player left it", {120, 40, 336, 691}, true},
        {"a quarter off the right edge", {1114, 40, 336, 691}, true},
        {"filling the display", {0, 0, 1366, 740}, true},
        {"a display now gone", {2000, 40, 336, 691}, false},
        {"title bar above", {100, -500, 336, 691}, false},
        {"taller than the screen", {0, 0, 411, 1000}, false},
        {"taller by a little", {10, 10, 411, 806}, false},
        {"wider than the screen", {0, 0, 16384, 700}, false},
        {"64 pixels on the right", {1302, 0, 336, 691}, false},
        {"64 pixels on the left", {-347, 0, 411, 700}, false},
        {"40 pixels at the bottom", {0, 700, 411, 700}, false},
        {"x near the int maximum", {2147483647, 0, 700, 700}, false},
        {"y near the int maximum", {0, 2147483647, 700, 700}, false},
        {"x near the int minimum", {-2147483647 - 1, 0, 700, 700}, false},
        {"size at the int maximum", {0, 0, 2147483647, 2147483647}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.placement.showsOn(screen), c.shows) << c.placement.text();
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((fit::Placement{120, 40, 336, 691}.showsOn(Rect(0, 0, 0, 0)))) << "no display";
    // Displays have an origin: x = 1500 is off the first screen but within the one that starts at
    // 1366.
    EXPECT_TRUE((fit::Placement{1500, 40, 336, 691}.showsOn(Rect(1366, 0, 1920, 1050))))
        << "on the second display";
}
