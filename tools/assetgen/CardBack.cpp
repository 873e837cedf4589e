/*
 * Paints the two card-sized pictures that carry no rank: the patterned back and the marker for an
 * empty slot. Each function makes its own surface, builds the picture in layers and returns it.
 * The order of the cairo calls matters, since later paint covers earlier paint, and colour, line
 * width, dash and clip stay in force until they are changed or restored.
 */
#include <cmath>

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

Surface drawCardBack() {
    Surface s = newSurface(kCardWidth, kCardHeight);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();

    // White rim around a deep teal-blue field.
    cardOutline(cr);
    setColor(cr, {0.985, 0.98, 0.96});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, {0.40, 0.42, 0.45, 0.9});
    cairo_stroke(cr);

    const double m = 5;
    const double fx = m, fy = m, fw = kCardWidth - 2 * m, fh = kCardHeight - 2 * m;
    roundedRect(cr, fx, fy, fw, fh, 5);
    // The field is 98 by 140, so its corners lie about 85 pixels from the centre, just short of
    // the radius of 90 where the darkest blue is reached.
    cairo_pattern_t* g = cairo_pattern_create_radial(kCardWidth / 2.0, kCardHeight / 2.0, 8,
                                                     kCardWidth / 2.0, kCardHeight / 2.0, 90);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.45, 0.62);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.20, 0.38);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The path kept by the fill becomes the clip, so the lattice is cut at the field's rounded
    // edge until the matching restore.
    cairo_save(cr);
    cairo_clip(cr);

    // Diagonal lattice with small diamonds where the threads cross.
    const double step = 12;
    cairo_set_line_width(cr, 1.1);
    setColor(cr, {0.55, 0.85, 0.92, 0.33});
    // Each thread moves 150 sideways while falling 150, so starts from -150 up to 258 are needed
    // to cover the width down to the bottom edge. One stroke for all threads keeps the translucent
    // colour from doubling where they meet.
    for (double d = -kCardHeight; d < kCardWidth + kCardHeight; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + kCardHeight, kCardHeight);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - kCardHeight, kCardHeight);
    }
    cairo_stroke(cr);
    setColor(cr, {0.75, 0.95, 1.0, 0.5});
    for (double y = 0; y <= kCardHeight; y += step / 2) {
        // Rows lie 6 apart and odd rows shift by 6: y = 6 gives row 1, which starts at x = 6, and
        // y = 12 gives row 2, which starts at 0.
        const int row = static_cast<int>(std::lround(y / (step / 2)));
        for (double x = (row % 2) * step / 2; x <= kCardWidth; x += step) {
            cairo_move_to(cr, x, y - 1.8);
            cairo_line_to(cr, x + 1.8, y);
            cairo_line_to(cr, x, y + 1.8);
            cairo_line_to(cr, x - 1.8, y);
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);

    // Central medallion: a gold ring around a four-petal rosette.
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    cairo_arc(cr, cx, cy, 22, 0, 2 * M_PI);
    setColor(cr, {0.05, 0.22, 0.38});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, {0.93, 0.76, 0.34});
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 18, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The restore undoes the rotation but keeps the path, so four petals a quarter turn apart
    // gather for the single fill below.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 6, -5, 5, -13, 0, -15);
        cairo_curve_to(cr, -5, -13, -6, -5, 0, 0);
        cairo_restore(cr);
    }
    setColor(cr, {0.93, 0.76, 0.34});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
        cairo_arc(cr, 0, -11, 1.6, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, {0.75, 0.95, 1.0, 0.9});
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * M_PI);
    setColor(cr, {0.05, 0.22, 0.38});
    cairo_fill(cr);
    cairo_restore(cr);

    // Gold frame line inside the field.
    roundedRect(cr, fx + 3.5, fy + 3.5, fw - 7, fh - 7, 3);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, {0.93, 0.76, 0.34, 0.95});
    cairo_stroke(cr);
    roundedRect(cr, fx, fy, fw, fh, 5);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, {0.02, 0.12, 0.22, 0.8});
    cairo_stroke(cr);
    return s;
}

Surface drawPileMarker() {
    Surface s = newSurface(kCardWidth, kCardHeight);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();

    // A faint slot on the felt: translucent fill, dashed rim, an empty ring in the middle.
    roundedRect(cr, 2, 2, kCardWidth - 4, kCardHeight - 4, kCardRadius);
    setColor(cr, {1, 1, 1, 0.10});
    cairo_fill_preserve(cr);
    // The dash is meant for the rim alone; it is cleared after that stroke, or the ring would be
    // broken too.
    const double dash[] = {7, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, {1, 1, 1, 0.55});
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    cairo_set_line_width(cr, 2.0);
    setColor(cr, {1, 1, 1, 0.30});
    cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
    cairo_stroke(cr);
    starPath(cr, cx, cy, 4, 15, 5, 0);
    setColor(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
    return s;
}

}  // namespace assetgen
