#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

namespace {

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

bool writeContactSheet(const std::string& path, double scale) {
    std::vector<Surface> faces;
    for (int i = 1; i <= 52; ++i) faces.push_back(drawCardFace(i));
    const Surface back = drawCardBack();
    const Surface marker = drawPileMarker();

    const double pad = 10 * scale;
    const double cw = kCardWidth * scale, ch = kCardHeight * scale;
    const double fanScale = 0.65 * scale;
    const double fanDown = 17.5 * scale, fanUp = 35 * scale;
    const int fanClosed = 3;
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
            const int suit = col < 4 ? col + 1 : ((r + col) % 4) + 1;
            placeCard(cr, faces[(suit - 1) * 13 + r - 1], x, y, fanScale);
            if (r > 1) y += fanUp;
        }
    }
    return writePng(sheet, path);
}

bool writeCardStrip(const std::string& path, double scale, const std::vector<int>& indices) {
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
                                           : drawCardFace(std::clamp(index, 1, 52));
        placeCard(cr, card, x, pad, scale);
        x += cw + pad;
    }
    return writePng(sheet, path);
}

}  // namespace assetgen
