#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

void cardOutline(cairo_t* cr) {
    roundedRect(cr, 0.5, 0.5, kCardWidth - 1, kCardHeight - 1, kCardRadius);
}

namespace {

const char* rankText(int rank) {
    static const std::array<const char*, 14> names = {"",  "A", "2", "3",  "4", "5", "6",
                                                      "7", "8", "9", "10", "J", "Q", "K"};
    return names[rank];
}

void paper(cairo_t* cr) {
    cardOutline(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kCardHeight);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.998, 0.985);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.965, 0.948, 0.905);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, {0.45, 0.42, 0.36, 0.9});
    cairo_stroke(cr);
}

// Rank above suit in the top-left corner: large enough to read in the strip a fanned
// column leaves visible at Spider's scale.
void cornerIndex(cairo_t* cr, int rank, int suit, Rgba ink) {
    const double cx = 14.5;
    cairo_save(cr);
    selectFont(cr, Font::SansBold, 25);
    const std::string text = rankText(rank);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // "10" is squeezed so both digits fit the corner column.
    const double maxWidth = 19.5;
    const double sx = e.width > maxWidth ? maxWidth / e.width : 1.0;
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, sx, 1);
    setColor(cr, ink);
    centredText(cr, text, 0, 16);
    cairo_restore(cr);
    drawSuitInk(cr, suit, ink, cx, 38, 14);
}

// The large index: rank and suit one and a half times the classic size, side by side, both
// within the top 30 pixels a squeezed column keeps in sight of every face-up card.
void largeCornerIndex(cairo_t* cr, int rank, int suit, Rgba ink) {
    constexpr double left = 6, top = 3, gap = 3;
    constexpr double suitHeight = 14 * 1.5;
    cairo_save(cr);
    selectFont(cr, Font::SansBold, 25 * 1.5);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "K", &cap);
    const double middle = top + cap.height / 2;
    const std::string text = rankText(rank);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // "10" is squeezed as on the classic corner, to leave room for its suit beside it.
    const double maxWidth = 33;
    const double sx = e.width > maxWidth ? maxWidth / e.width : 1.0;
    const double width = e.width * sx;
    cairo_translate(cr, left + width / 2, 0);
    cairo_scale(cr, sx, 1);
    setColor(cr, ink);
    centredText(cr, text, 0, middle);
    cairo_restore(cr);
    drawSuitInk(cr, suit, ink, left + width + gap + suitWidth(suit, suitHeight) / 2, middle,
                suitHeight);
}

void pips(cairo_t* cr, int rank, int suit, Rgba ink) {
    // Nine and ten need more room between their columns for the centre pips.
    const double spread = rank >= 9 ? 18.5 : 17;
    const double C = 54, L = C - spread, R = C + spread;
    constexpr double top = 26, bottom = 124, mid = 75;
    const double q = (bottom - top) / 3;  // four-row grid
    struct Pip {
        double x, y;
    };
    std::vector<Pip> at;
    auto column = [&](double x, std::initializer_list<double> ys) {
        for (double y : ys) at.push_back({x, y});
    };
    switch (rank) {
        case 2:
            column(C, {top, bottom});
            break;
        case 3:
            column(C, {top, mid, bottom});
            break;
        case 4:
            column(L, {top, bottom}), column(R, {top, bottom});
            break;
        case 5:
            column(L, {top, bottom}), column(R, {top, bottom}), column(C, {mid});
            break;
        case 6:
            column(L, {top, mid, bottom}), column(R, {top, mid, bottom});
            break;
        case 7:
            column(L, {top, mid, bottom}), column(R, {top, mid, bottom});
            column(C, {(top + mid) / 2});
            break;
        case 8:
            column(L, {top, mid, bottom}), column(R, {top, mid, bottom});
            column(C, {(top + mid) / 2, (mid + bottom) / 2});
            break;
        case 9:
            column(L, {top, top + q, top + 2 * q, bottom});
            column(R, {top, top + q, top + 2 * q, bottom});
            column(C, {mid});
            break;
        case 10:
            column(L, {top, top + q, top + 2 * q, bottom});
            column(R, {top, top + q, top + 2 * q, bottom});
            column(C, {top + q / 2, bottom - q / 2});
            break;
        default:
            break;
    }
    const double size = rank >= 9 ? 18 : 21;
    for (const Pip& p : at) drawSuitInk(cr, suit, ink, p.x, p.y, size, p.y > mid + 0.5);
}

void ace(cairo_t* cr, int suit, Rgba ink) {
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    // A thin double ring sets the ace apart from a plain pip card.
    cairo_set_line_width(cr, 1.0);
    setColor(cr, {ink.r, ink.g, ink.b, 0.28});
    cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 31, 0, 2 * M_PI);
    cairo_stroke(cr);
    drawSuitInk(cr, suit, ink, cx, cy, suit == Spades ? 44 : 40);
    if (suit == Spades) {
        setColor(cr, {1, 1, 1, 0.9});
        starPath(cr, cx, cy - 3, 5, 6, 2.6, 0);
        cairo_fill(cr);
    }
}

// The panel's pale wash of the suit colour, at its middle.
Rgba courtWash(int suit, Inks inks) {
    if (inks == Inks::Four && suit == Diamonds) return {0.88, 0.92, 0.99};
    if (inks == Inks::Four && suit == Clubs) return {0.88, 0.96, 0.89};
    const double t = isRed(suit) ? 0.93 : 0.92;
    return {t, isRed(suit) ? 0.88 : 0.92, isRed(suit) ? 0.80 : 0.96};
}

void court(cairo_t* cr, int rank, int suit, Inks inks) {
    const Rgba ink = suitInk(suit, inks);
    const double x0 = 28.5, y0 = 10.5, w = 51, h = 129;
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    // Panel ground: a pale wash of the suit colour.
    roundedRect(cr, x0, y0, w, h, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + h);
    const Rgba wash = courtWash(suit, inks);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.86);
    cairo_pattern_add_color_stop_rgb(p, 0.5, wash.r, wash.g, wash.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.97, 0.86);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, ink);
    cairo_stroke(cr);

    cairo_save(cr);
    roundedRect(cr, x0 + 1, y0 + 1, w - 2, h - 2, 3.5);
    cairo_clip(cr);
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (half == 1) cairo_rotate(cr, M_PI);
        drawCourtHalf(cr, rank, suit, w / 2, h / 2, inks);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    // Divider between the two halves and the inner frame line.
    cairo_set_line_width(cr, 0.8);
    setColor(cr, {ink.r, ink.g, ink.b, 0.7});
    cairo_move_to(cr, x0 + 2, cy);
    cairo_line_to(cr, x0 + w - 2, cy);
    cairo_stroke(cr);
    roundedRect(cr, x0 + 2.5, y0 + 2.5, w - 5, h - 5, 2.5);
    setColor(cr, {0.78, 0.6, 0.18, 0.9});
    cairo_stroke(cr);
}

// With large corners the middle of a pip or court card is drawn smaller about the card's
// centre, just enough to clear the corner indices; an ace's single suit already clears them.
void centreScaled(cairo_t* cr, double scale) {
    cairo_translate(cr, kCardWidth / 2.0, kCardHeight / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kCardWidth / 2.0, -kCardHeight / 2.0);
}

}  // namespace

std::string faceFolder(FaceStyle style, int index) {
    const int suit = (index - 1) / 13 + 1;
    if (style.inks == Inks::Four && (suit == Clubs || suit == Diamonds))
        return style.largeCorners ? "cards_four_large" : "cards_four";
    return style.largeCorners ? "cards_large" : "cards_new";
}

Surface drawCardFace(int index, FaceStyle style) {
    const int suit = (index - 1) / 13 + 1;
    const int rank = (index - 1) % 13 + 1;
    const Rgba ink = suitInk(suit, style.inks);
    Surface s = newSurface(kCardWidth, kCardHeight);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    paper(cr);
    cairo_save(cr);
    if (style.largeCorners && rank > 1) centreScaled(cr, rank <= 10 ? 0.7 : 0.65);
    if (rank == 1)
        ace(cr, suit, ink);
    else if (rank <= 10)
        pips(cr, rank, suit, ink);
    else
        court(cr, rank, suit, style.inks);
    cairo_restore(cr);
    for (int corner = 0; corner < 2; ++corner) {
        cairo_save(cr);
        if (corner == 1) {
            cairo_translate(cr, kCardWidth, kCardHeight);
            cairo_rotate(cr, M_PI);
        }
        if (style.largeCorners)
            largeCornerIndex(cr, rank, suit, ink);
        else
            cornerIndex(cr, rank, suit, ink);
        cairo_restore(cr);
    }
    return s;
}

}  // namespace assetgen
