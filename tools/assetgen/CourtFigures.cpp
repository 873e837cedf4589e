/*
 * Draws the half-length king, queen and jack of the court cards as vector shapes. The entry point
 * at the end picks a palette from suit, rank and ink choice, adjusts it for the jack, hands it to
 * one figure function and adds the suit emblem on top. The figures share the robe and face helpers
 * and are painted back to front, so the order of calls decides what hides what. Coordinates are
 * fixed numbers with y = 0 on the card's middle line and negative y upwards; only the corner
 * emblem follows the panel size passed in.
 */
#include <cmath>
#include <utility>

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

namespace {

// These stay the same for every suit; colours that depend on suit or rank come from the palette.
constexpr Rgba kGold{0.90, 0.70, 0.20};
constexpr Rgba kGoldDark{0.62, 0.44, 0.08};
constexpr Rgba kSkin{0.98, 0.84, 0.70};
constexpr Rgba kLine{0.16, 0.12, 0.10};

// Filled by position in paletteFor, and all fields have one type, so reordering them would swap
// colours without any compile error.
struct Palette {
    Rgba robe, robeDark, accent, hair;
    Rgba ink;  // of the suit emblems the figure carries
};

// Kings get grey hair and the other ranks brown. The emblem ink comes from suitInk, as the corner
// index's does, so the two match.
Palette paletteFor(int suit, int rank, Inks inks) {
    const Rgba red{0.80, 0.10, 0.14}, redDark{0.55, 0.05, 0.08};
    const Rgba navy{0.13, 0.17, 0.33}, navyDark{0.07, 0.09, 0.18};
    const Rgba blue{0.16, 0.38, 0.70}, crimson{0.75, 0.12, 0.16};
    const Rgba hair = rank == 13 ? Rgba{0.82, 0.80, 0.78} : Rgba{0.42, 0.24, 0.10};
    const Rgba ink = suitInk(suit, inks);
    // With four inks the blue diamonds and green clubs are dressed in their suit's colour,
    // so a court card's colour says its suit as its index does.
    if (inks == Inks::Four && suit == Diamonds)
        return {{0.12, 0.32, 0.72}, {0.05, 0.15, 0.42}, {0.88, 0.50, 0.12}, hair, ink};
    if (inks == Inks::Four && suit == Clubs)
        return {{0.08, 0.46, 0.22}, {0.03, 0.26, 0.11}, crimson, hair, ink};
    // Spades and hearts come here with four inks as well, so their clothes are the same in both
    // looks.
    return isRed(suit) ? Palette{red, redDark, blue, hair, ink}
                       : Palette{navy, navyDark, crimson, hair, ink};
}

// Uses up the current path and leaves the outline colour and the given line width set, so a caller
// must choose its own colour again before its next plain fill or stroke.
void fillStroke(cairo_t* cr, Rgba fill, double line = 0.8) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    setColor(cr, kLine);
    cairo_stroke(cr);
}

// Every figure wears this gown, 48 wide at the base and with its neckline at y = -29. It covers
// whatever was drawn before it, so things held or hanging behind the shoulders must come first,
// and the face and headwear afterwards.
void robe(cairo_t* cr, const Palette& pal, int suit) {
    // Shoulders and gown down to the divider.
    cairo_move_to(cr, -24, 0);
    cairo_curve_to(cr, -24, -10, -23, -20, -15, -25);
    cairo_curve_to(cr, -11, -27, -7, -28, -5, -29);
    cairo_line_to(cr, 5, -29);
    cairo_curve_to(cr, 7, -28, 11, -27, 15, -25);
    cairo_curve_to(cr, 23, -20, 24, -10, 24, 0);
    cairo_close_path(cr);
    // The lightest tone falls at -24 + 0.45 * 48 = -2.4, a little left of the middle, with both
    // edges dark.
    cairo_pattern_t* p = cairo_pattern_create_linear(-24, 0, 24, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, pal.robeDark.r, pal.robeDark.g, pal.robeDark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, pal.robe.r, pal.robe.g, pal.robe.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal.robeDark.r, pal.robeDark.g, pal.robeDark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, kLine);
    cairo_stroke(cr);

    // Sleeves in the accent colour with gold cuffs.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 15, -25);
        cairo_curve_to(cr, side * 21, -21, side * 23, -12, side * 22, -4);
        cairo_line_to(cr, side * 15, -4);
        cairo_curve_to(cr, side * 15, -12, side * 14, -18, side * 12, -22);
        cairo_close_path(cr);
        fillStroke(cr, pal.accent, 0.6);
        // A rectangle starts at its left edge, so the left cuff begins at -22 and the right one at
        // 15; mirroring with side alone would misplace one of them. The cuff spans y = -6 to -3
        // and hides the sleeve's end at -4.
        cairo_rectangle(cr, side > 0 ? 15 : -22, -6, 7, 3);
        fillStroke(cr, kGold, 0.5);
    }

    // Gold collar and a chest band carrying the suit.
    cairo_move_to(cr, -9, -28);
    cairo_line_to(cr, 0, -17);
    cairo_line_to(cr, 9, -28);
    cairo_line_to(cr, 5, -29);
    cairo_line_to(cr, 0, -23);
    cairo_line_to(cr, -5, -29);
    cairo_close_path(cr);
    fillStroke(cr, kGold, 0.5);
    cairo_rectangle(cr, -4.5, -17, 9, 17);
    fillStroke(cr, kGold, 0.5);
    // Ermine-like dots along the band.
    setColor(cr, kGoldDark);
    // The dots climb from y = -2.5 to -6.9, which keeps them below the emblem placed at -11.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, -2.5 - i * 2.2, 0.55, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_save(cr);
    drawSuitInk(cr, suit, pal.ink, 0, -11, 7);
    cairo_restore(cr);
}

// hy is the centre of a head of radius 8. With hy = -37 the chin just meets the neckline at -29;
// the features are offsets from hy and move with it.
void face(cairo_t* cr, double hy) {
    cairo_arc(cr, 0, hy, 8, 0, 2 * M_PI);
    fillStroke(cr, kSkin, 0.8);
    setColor(cr, kLine);
    cairo_arc(cr, -3, hy - 0.8, 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 3, hy - 0.8, 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
    // Rosy cheeks and a small smile.
    setColor(cr, {0.95, 0.55, 0.50, 0.55});
    cairo_arc(cr, -4.6, hy + 2, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 4.6, hy + 2, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, kLine);
    // Angles grow towards positive y, which is down the card, so this arc passes below its centre
    // and curves as a smile.
    cairo_arc(cr, 0, hy + 1.2, 2.8, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
}

// The head sits one unit higher than on the other courts, which leaves a gap above the neckline;
// the beard, drawn after the face and reaching down to y = -25, covers it.
void king(cairo_t* cr, const Palette& pal, int suit) {
    const double hy = -38;
    // Sceptre behind the right shoulder.
    cairo_set_line_width(cr, 2.2);
    setColor(cr, kGoldDark);
    cairo_move_to(cr, 19, -4);
    cairo_line_to(cr, 19, -50);
    cairo_stroke(cr);
    cairo_arc(cr, 19, -52, 3, 0, 2 * M_PI);
    fillStroke(cr, kGold, 0.6);
    robe(cr, pal, suit);
    // Ermine trim on the shoulders.
    cairo_move_to(cr, -15, -25);
    // The upper edge repeats the shoulder curve of the robe point for point, so a change to either
    // must be made in both.
    cairo_curve_to(cr, -11, -27, -7, -28, -5, -29);
    cairo_line_to(cr, 5, -29);
    cairo_curve_to(cr, 7, -28, 11, -27, 15, -25);
    cairo_curve_to(cr, 10, -21, 6, -20, 0, -20);
    cairo_curve_to(cr, -6, -20, -10, -21, -15, -25);
    cairo_close_path(cr);
    fillStroke(cr, {0.98, 0.97, 0.94}, 0.6);
    setColor(cr, kLine);
    const double spots[][2] = {{-10, -24}, {-5, -23}, {5, -23}, {10, -24}};
    for (auto& p : spots) {
        cairo_rectangle(cr, p[0] - 0.6, p[1] - 1, 1.2, 2);
        cairo_fill(cr);
    }
    face(cr, hy);
    // Full beard and moustache.
    cairo_move_to(cr, -7.5, hy + 1);
    cairo_curve_to(cr, -7, hy + 9, -3, hy + 12, 0, hy + 13);
    cairo_curve_to(cr, 3, hy + 12, 7, hy + 9, 7.5, hy + 1);
    // The beard's upper edge dips to hy + 4.5 in the middle, just under the smile's lowest point
    // at hy + 4, so the mouth stays visible.
    cairo_curve_to(cr, 5, hy + 5, 2, hy + 4, 0, hy + 4.5);
    cairo_curve_to(cr, -2, hy + 4, -5, hy + 5, -7.5, hy + 1);
    cairo_close_path(cr);
    fillStroke(cr, pal.hair, 0.6);
    // Five-pointed crown with jewels.
    cairo_move_to(cr, -9, hy - 5);
    cairo_line_to(cr, -10, hy - 16);
    cairo_line_to(cr, -5, hy - 11);
    cairo_line_to(cr, 0, hy - 19);
    cairo_line_to(cr, 5, hy - 11);
    cairo_line_to(cr, 10, hy - 16);
    cairo_line_to(cr, 9, hy - 5);
    cairo_close_path(cr);
    fillStroke(cr, kGold, 0.7);
    // The band runs from hy - 7 to hy - 4.2 and so covers the crown's lower edge at hy - 5.
    cairo_rectangle(cr, -9, hy - 7, 18, 2.8);
    fillStroke(cr, kGoldDark, 0.5);
    setColor(cr, pal.accent);
    cairo_arc(cr, 0, hy - 10.5, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, {0.85, 0.1, 0.15});
    cairo_arc(cr, -6, hy - 9, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 6, hy - 9, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The long hair goes down before the robe, which hides its ends, while the fringe must follow the
// face to lie over the forehead. The crown then covers the top of the fringe.
void queen(cairo_t* cr, const Palette& pal, int suit) {
    const double hy = -37;
    // Long hair falls behind the shoulders.
    cairo_move_to(cr, -8, hy - 5);
    cairo_curve_to(cr, -14, hy + 2, -13, hy + 12, -10, hy + 16);
    cairo_line_to(cr, 10, hy + 16);
    cairo_curve_to(cr, 13, hy + 12, 14, hy + 2, 8, hy - 5);
    cairo_close_path(cr);
    fillStroke(cr, pal.hair, 0.6);
    robe(cr, pal, suit);
    face(cr, hy);
    // Fringe.
    cairo_move_to(cr, -8, hy - 2);
    cairo_curve_to(cr, -6, hy - 9, 6, hy - 9, 8, hy - 2);
    cairo_curve_to(cr, 4, hy - 5, -4, hy - 5, -8, hy - 2);
    cairo_close_path(cr);
    fillStroke(cr, pal.hair, 0.5);
    // Crown of three rounded points, each tipped with a pearl.
    cairo_move_to(cr, -8.5, hy - 5);
    cairo_line_to(cr, -9.5, hy - 13);
    cairo_curve_to(cr, -7, hy - 11, -5, hy - 11, -4, hy - 13);
    cairo_line_to(cr, 0, hy - 17);
    cairo_line_to(cr, 4, hy - 13);
    cairo_curve_to(cr, 5, hy - 11, 7, hy - 11, 9.5, hy - 13);
    cairo_line_to(cr, 8.5, hy - 5);
    cairo_close_path(cr);
    fillStroke(cr, kGold, 0.7);
    cairo_rectangle(cr, -8.5, hy - 7, 17, 2.4);
    fillStroke(cr, kGoldDark, 0.5);
    // The second number is an offset from hy, about one unit above each crown point; with a radius
    // of 1.4 the pearls still touch the points.
    const double tips[][2] = {{-9.5, -14}, {0, -18.2}, {9.5, -14}};
    for (auto& t : tips) {
        cairo_arc(cr, t[0], hy + t[1], 1.4, 0, 2 * M_PI);
        fillStroke(cr, {1, 1, 1}, 0.4);
    }
    setColor(cr, pal.accent);
    cairo_arc(cr, 0, hy - 10.5, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // A rose held before the left shoulder.
    cairo_set_line_width(cr, 1.0);
    setColor(cr, {0.15, 0.45, 0.18});
    cairo_move_to(cr, -15, -8);
    cairo_curve_to(cr, -16, -14, -17, -18, -18, -22);
    cairo_stroke(cr);
    // Five petals stand 72 degrees apart on a circle of radius 2.2. Neighbours are about 2.6 apart
    // and 3.6 wide, so they overlap, and the gold centre drawn last covers the small opening in
    // the middle.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        cairo_arc(cr, -18 + 2.2 * std::cos(a), -24 + 2.2 * std::sin(a), 1.8, 0, 2 * M_PI);
        fillStroke(cr, {0.95, 0.35, 0.45}, 0.4);
    }
    cairo_arc(cr, -18, -24, 1.3, 0, 2 * M_PI);
    fillStroke(cr, kGold, 0.4);
}

// The halberd's tip at y = -62 and the feather's at -63 are the highest points of the three
// figures, and court() clips its panel at -63.5, so neither has room to grow.
void jack(cairo_t* cr, const Palette& pal, int suit) {
    const double hy = -37;
    // Halberd behind the right shoulder.
    cairo_set_line_width(cr, 1.8);
    setColor(cr, {0.45, 0.30, 0.15});
    cairo_move_to(cr, 19, -4);
    cairo_line_to(cr, 19, -57);
    cairo_stroke(cr);
    cairo_move_to(cr, 19, -55);
    cairo_curve_to(cr, 25, -54, 25, -46, 19, -45);
    cairo_close_path(cr);
    fillStroke(cr, {0.82, 0.84, 0.88}, 0.6);
    cairo_move_to(cr, 17.5, -56);
    cairo_line_to(cr, 19, -62);
    cairo_line_to(cr, 20.5, -56);
    cairo_close_path(cr);
    fillStroke(cr, {0.82, 0.84, 0.88}, 0.5);
    // Bobbed hair.
    cairo_move_to(cr, -9, hy - 2);
    cairo_curve_to(cr, -11, hy + 4, -10, hy + 7, -8, hy + 8);
    cairo_line_to(cr, 8, hy + 8);
    cairo_curve_to(cr, 10, hy + 7, 11, hy + 4, 9, hy - 2);
    cairo_close_path(cr);
    fillStroke(cr, pal.hair, 0.6);
    robe(cr, pal, suit);
    face(cr, hy);
    // Beret with a feather.
    cairo_move_to(cr, -10, hy - 4);
    cairo_curve_to(cr, -12, hy - 13, 8, hy - 15, 11, hy - 6);
    cairo_curve_to(cr, 5, hy - 7, -4, hy - 7, -10, hy - 4);
    cairo_close_path(cr);
    fillStroke(cr, pal.accent, 0.7);
    cairo_rectangle(cr, -9, hy - 6, 18, 2.2);
    fillStroke(cr, kGold, 0.5);
    cairo_move_to(cr, 6, hy - 10);
    cairo_curve_to(cr, 12, hy - 16, 16, hy - 22, 15, hy - 26);
    cairo_curve_to(cr, 12, hy - 21, 9, hy - 15, 6, hy - 10);
    cairo_close_path(cr);
    fillStroke(cr, {0.98, 0.96, 0.90}, 0.5);
}

}  // namespace

void drawCourtHalf(cairo_t* cr, int rank, int suit, double halfWidth, double height, Inks inks) {
    Palette pal = paletteFor(suit, rank, inks);
    // The jack wears the accent colour with sleeves of the suit colour, so the three
    // courts of a suit differ at a glance, not only by their headwear.
    if (rank == 11) {
        // The swap must come before the shading, because the darker tone is worked out from the
        // new robe colour: a red suit's blue robe (0.16, 0.38, 0.70) gets edges of about (0.10,
        // 0.23, 0.42). The beret uses the accent and so takes the suit's colour too.
        std::swap(pal.robe, pal.accent);
        pal.robeDark = {pal.robe.r * 0.6, pal.robe.g * 0.6, pal.robe.b * 0.6};
    }
    // Any rank other than 12 or 13 ends up as the jack, but only 11 gets the swapped colours.
    if (rank == 13)
        king(cr, pal, suit);
    else if (rank == 12)
        queen(cr, pal, suit);
    else
        jack(cr, pal, suit);
    // The suit in the panel's upper-left corner, as an emblem of the figure.
    drawSuitInk(cr, suit, pal.ink, -halfWidth + 8, -height + 9, 9);
}

}  // namespace assetgen
