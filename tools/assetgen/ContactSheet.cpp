/*
 * Lays finished pictures out on large sheets and saves them as PNG files for viewing. The two card
 * sheets compute their size from the card size and the scale before drawing, while the gallery
 * uses a fixed 900 by 640 layout. All three paint the ground first, then place pictures through
 * one shared helper, and return what the PNG writer reports.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Mascot.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

// Puts the picture's top-left corner at (x, y); the gallery uses it for other pictures than cards.
// The filter belongs to the source pattern, so it must be set after the source, and the restore
// keeps the scale from reaching the next picture.
void placeCard(cairo_t* cr, const Surface& card, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, card.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheet(const std::string& path, double scale, FaceStyle style) {
    std::vector<Surface> faces;
    // The list starts at 0 and card numbers at 1, so card i sits in faces[i - 1].
    for (int i = 1; i <= 52; ++i) faces.push_back(drawCardFace(i, style));
    const Surface back = drawCardBack();
    const Surface marker = drawPileMarker();

    const double pad = 10 * scale;
    const double cw = kCardWidth * scale, ch = kCardHeight * scale;
    const double fanScale = 0.65 * scale;
    const double fanDown = 17.5 * scale, fanUp = 35 * scale;
    const int fanClosed = 3;
    // Thirteen open cards have twelve gaps between them, and the last one shows in full: at scale
    // 1 that is 52.5 + 420 + 97.5 = 570.
    const double fanHeight = fanClosed * fanDown + 12 * fanUp + kCardHeight * fanScale;
    const int width = static_cast<int>(std::ceil(pad + 13 * (cw + pad)));
    const int height = static_cast<int>(std::ceil(pad + 5 * (ch + pad) + fanHeight + pad));

    Surface sheet = newSurface(width, height);
    Context ctx = newContext(sheet);
    cairo_t* cr = ctx.get();
    setColor(cr, {0.09, 0.38, 0.22});
    cairo_paint(cr);
    for (int i = 0; i < 52; ++i)
        placeCard(cr, faces[i], pad + (i % 13) * (cw + pad), pad + (i / 13) * (ch + pad), scale);
    placeCard(cr, back, pad, pad + 4 * (ch + pad), scale);
    placeCard(cr, marker, pad + (cw + pad), pad + 4 * (ch + pad), scale);

    // Fanned columns: three backs, then one suit from king down to ace; then the same mixed.
    const double fanTop = pad + 5 * (ch + pad);
    const double fanStep = kCardWidth * fanScale + 6 * scale;
    for (int col = 0; col < 8; ++col) {
        double y = fanTop;
        const double x = pad + col * fanStep;
        for (int k = 0; k < fanClosed; ++k, y += fanDown) placeCard(cr, back, x, y, fanScale);
        for (int r = 13; r >= 1; --r) {
            // The first four columns hold one suit each. In the others the suit changes with every
            // rank: column 4 gives its king (13 + 4) % 4 + 1 = 2 and its queen suit 1.
            const int suit = col < 4 ? col + 1 : ((r + col) % 4) + 1;
            placeCard(cr, faces[(suit - 1) * 13 + r - 1], x, y, fanScale);
            if (r > 1) y += fanUp;
        }
    }
    return writePng(sheet, path);
}

// An empty list still gives a sheet, one margin wide with bare felt. Numbers outside 0 to 53 are
// clamped to a face, so 60 shows card 52 and -4 shows card 1.
bool writeCardStrip(const std::string& path, double scale, const std::vector<int>& indices,
                    FaceStyle style) {
    const double pad = 8 * scale;
    const double cw = kCardWidth * scale, ch = kCardHeight * scale;
    const int width = static_cast<int>(std::ceil(pad + indices.size() * (cw + pad)));
    const int height = static_cast<int>(std::ceil(2 * pad + ch));
    Surface sheet = newSurface(width, height);
    Context ctx = newContext(sheet);
    cairo_t* cr = ctx.get();
    setColor(cr, {0.09, 0.38, 0.22});
    cairo_paint(cr);
    double x = pad;
    for (int index : indices) {
        const Surface card = index == 0    ? drawCardBack()
                             : index == 53 ? drawPileMarker()
                                           : drawCardFace(std::clamp(index, 1, 52), style);
        placeCard(cr, card, x, pad, scale);
        x += cw + pad;
    }
    return writePng(sheet, path);
}

namespace {

// Draws a 64 x 64 panel stretched to w x h the way a nine-slice sprite with the centre
// (10, 10, 44, 44) does.
void nineSlice(cairo_t* cr, const Surface& panel, double x, double y, double w, double h) {
    // The corners keep their 10 pixels and only the middle 44 stretch: at w = 290 the middle
    // column becomes 270 wide. Both w and h must exceed 20, or the middle scale drops to zero or
    // below.
    const double src[4] = {0, 10, 54, 64};
    const double dstX[4] = {x, x + 10, x + w - 10, x + w};
    const double dstY[4] = {y, y + 10, y + h - 10, y + h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double sw = src[col + 1] - src[col], sh = src[row + 1] - src[row];
            const double dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
            cairo_save(cr);
            // The whole panel is painted for each cell, shifted so the cell's own part lands here;
            // the clip hides the rest.
            cairo_rectangle(cr, dstX[col], dstY[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dstX[col], dstY[row]);
            cairo_scale(cr, dw / sw, dh / sh);
            cairo_set_source_surface(cr, panel.get(), -src[col], -src[row]);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    selectFont(cr, Font::Sans, size);
    setColor(cr, {1, 1, 1});
    centredText(cr, text, cx, cy);
}

}  // namespace

bool writeGallery(const std::string& path) {
    Surface sheet = newSurface(900, 640);
    Context ctx = newContext(sheet);
    cairo_t* cr = ctx.get();
    const Surface felt = drawTableBackground();
    cairo_save(cr);
    // Stretches the felt 1.25 times sideways and leaves its height alone; the offset below brings
    // its rows 320 to 960 into view.
    cairo_scale(cr, 900.0 / 720, 640.0 / 1280 * 2);
    cairo_set_source_surface(cr, felt.get(), 0, -320);
    cairo_paint(cr);
    cairo_restore(cr);

    placeCard(cr, drawWinBanner(), 20, 20, 1);
    const Surface panel = drawPanel();
    nineSlice(cr, panel, 580, 30, 290, 86);
    label(cr, "Basic Mode", 725, 73, 40);
    nineSlice(cr, panel, 580, 140, 110, 60);
    label(cr, "Undo", 635, 170, 28);
    // The panel is gathered in a group and faded as one picture; the label comes afterwards and so
    // stays opaque.
    cairo_push_group(cr);
    nineSlice(cr, panel, 710, 140, 160, 60);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 180.0 / 255);
    label(cr, "No hint!", 790, 170, 26);

    placeCard(cr, drawFireworkFlash(), 20, 230, 1);
    placeCard(cr, drawStar(), 170, 262, 1);
    for (int suit = 1; suit <= 4; ++suit)
        placeCard(cr, drawSuitParticle(suit), 250 + (suit - 1) * 44, 278, 1);
    placeCard(cr, drawMascotAtlas(), 20, 370, 1);
    return writePng(sheet, path);
}

}  // namespace assetgen
