/*
 * Builds the four suit symbols as cairo paths and paints them with a soft gradient. Each outline
 * is written once in a unit box, and suitPath moves, scales and if need be flips it into place;
 * the drawing calls add that path and then fill it. Suit numbers without a case of their own are
 * drawn as hearts.
 */
#include "tools/assetgen/Suits.h"

#include <cmath>

namespace assetgen {

// Four inks change only diamonds and clubs; spades and hearts take the same colours in both modes.
Rgba suitInk(int suit, Inks inks) {
    if (inks == Inks::Four && suit == Diamonds) return {0.05, 0.27, 0.72};
    if (inks == Inks::Four && suit == Clubs) return {0.02, 0.42, 0.17};
    return isRed(suit) ? Rgba{0.80, 0.07, 0.13} : Rgba{0.09, 0.10, 0.16};
}

double suitWidth(int suit, double height) {
    switch (suit) {
        case Diamonds:
            // Twice the half-width w in diamond(), so the two must change together.
            return 0.78 * height;
        case Clubs:
            return 1.02 * height;
        default:
            return 1.0 * height;
    }
}

namespace {

// Outlines in a unit box: x and y from -0.5 to 0.5, y downwards.
void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.26);
    cairo_curve_to(cr, -0.06, -0.44, -0.18, -0.5, -0.27, -0.5);
    cairo_curve_to(cr, -0.42, -0.5, -0.5, -0.37, -0.5, -0.22);
    cairo_curve_to(cr, -0.5, 0.04, -0.22, 0.22, 0, 0.5);
    cairo_curve_to(cr, 0.22, 0.22, 0.5, 0.04, 0.5, -0.22);
    cairo_curve_to(cr, 0.5, -0.37, 0.42, -0.5, 0.27, -0.5);
    cairo_curve_to(cr, 0.18, -0.5, 0.06, -0.44, 0, -0.26);
    cairo_close_path(cr);
}

// The stem overlaps the body and runs round in the same direction, so cairo's default winding rule
// merges them; a reversed stem would cut a hole where they meet.
void stem(cairo_t* cr, double top) {
    cairo_move_to(cr, 0.035, top);
    cairo_curve_to(cr, 0.05, 0.3, 0.12, 0.43, 0.22, 0.5);
    cairo_line_to(cr, -0.22, 0.5);
    cairo_curve_to(cr, -0.12, 0.43, -0.05, 0.3, -0.035, top);
    cairo_close_path(cr);
}

void spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.16, -0.27, 0.5, -0.12, 0.5, 0.1);
    cairo_curve_to(cr, 0.5, 0.26, 0.38, 0.34, 0.26, 0.34);
    cairo_curve_to(cr, 0.15, 0.34, 0.07, 0.28, 0.03, 0.2);
    cairo_line_to(cr, -0.03, 0.2);
    cairo_curve_to(cr, -0.07, 0.28, -0.15, 0.34, -0.26, 0.34);
    cairo_curve_to(cr, -0.38, 0.34, -0.5, 0.26, -0.5, 0.1);
    cairo_curve_to(cr, -0.5, -0.12, -0.16, -0.27, 0, -0.5);
    cairo_close_path(cr);
    stem(cr, 0.12);
}

void club(cairo_t* cr) {
    const double r = 0.235;
    // Starts afresh, or the arc would be joined to the current point by a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.265, r, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.265, 0.075, r, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.265, 0.075, r, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Fills the gap left between the three leaves.
    cairo_arc(cr, 0, -0.02, 0.14, 0, 2 * M_PI);
    cairo_close_path(cr);
    stem(cr, 0.02);
}

void diamond(cairo_t* cr) {
    const double w = 0.39;
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.12, -0.3, 0.25, -0.15, w, 0);
    cairo_curve_to(cr, 0.25, 0.15, 0.12, 0.3, 0, 0.5);
    cairo_curve_to(cr, -0.12, 0.3, -0.25, 0.15, -w, 0);
    cairo_curve_to(cr, -0.25, -0.15, -0.12, -0.3, 0, -0.5);
    cairo_close_path(cr);
}

}  // namespace

void suitPath(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The outlines are symmetrical left to right, so mirroring y looks the same as a half turn.
    cairo_scale(cr, height, flipped ? -height : height);
    switch (suit) {
        case Spades:
            spade(cr);
            break;
        case Clubs:
            club(cr);
            break;
        case Diamonds:
            diamond(cr);
            break;
        default:
            heart(cr);
            break;
    }
    // The path survives the restore, its points already placed in the caller's coordinates.
    cairo_restore(cr);
}

void drawSuit(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped) {
    drawSuitInk(cr, suit, suitInk(suit), cx, cy, height, flipped);
}

void drawSuitInk(cairo_t* cr, int suit, Rgba ink, double cx, double cy, double height,
                 bool flipped) {
    suitPath(cr, suit, cx, cy, height, flipped);
    // Set in the caller's coordinates and apart from the flip, so the highlight stays at the upper
    // left on flipped pips too. The red ink's 0.80 becomes 0.96 at the start and 0.64 at the end.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - height * 0.4, cy - height * 0.5,
                                                     cx + height * 0.4, cy + height * 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, ink.r + 0.16), std::min(1.0, ink.g + 0.12),
                                     std::min(1.0, ink.b + 0.14));
    cairo_pattern_add_color_stop_rgb(p, 0.55, ink.r, ink.g, ink.b);
    cairo_pattern_add_color_stop_rgb(p, 1, ink.r * 0.8, ink.g * 0.8, ink.b * 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
