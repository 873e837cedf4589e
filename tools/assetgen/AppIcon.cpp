// The game's icon for the web app (and any launcher): two cards, the back and the ace of
// spades, fanned on the felt.
#include <cmath>

#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Cards.h"

namespace assetgen {

namespace {

void drawCard(cairo_t* cr, const Surface& card, double cx, double cy, double height,
              double degrees) {
    const double w = cairo_image_surface_get_width(card.get());
    const double h = cairo_image_surface_get_height(card.get());
    const double scale = height / h;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    // A soft shadow under the card.
    setColor(cr, {0, 0, 0, 0.35});
    roundedRect(cr, -w * scale / 2 + height * 0.02, -height / 2 + height * 0.03, w * scale, height,
                height * 0.06);
    cairo_fill(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, card.get(), -w / 2, -h / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Surface drawAppIcon(int size, bool maskable) {
    Surface s = newSurface(size, size);
    Context c = newContext(s);
    cairo_t* cr = c.get();
    const double n = size;
    cairo_pattern_t* felt =
        cairo_pattern_create_radial(n * 0.5, n * 0.4, n * 0.05, n * 0.5, n * 0.5, n * 0.75);
    cairo_pattern_add_color_stop_rgb(felt, 0, 0.13, 0.52, 0.33);
    cairo_pattern_add_color_stop_rgb(felt, 1, 0.04, 0.24, 0.16);
    cairo_set_source(cr, felt);
    cairo_paint(cr);
    cairo_pattern_destroy(felt);
    // The fanned cards reach 0.42 of the width from the centre; in the safe zone (radius
    // 0.40) they are drawn smaller about the centre, with a margin.
    const double k = maskable ? 0.8 : 1.0;
    const auto at = [&](double f) { return n * (0.5 + (f - 0.5) * k); };
    drawCard(cr, drawCardBack(), at(0.40), at(0.52), n * 0.62 * k, -14);
    drawCard(cr, drawCardFace(1), at(0.60), at(0.50), n * 0.62 * k, 10);
    return s;
}

}  // namespace assetgen
