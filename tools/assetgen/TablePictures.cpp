/*
 * Paints the felt background, the win banner and a panel, each on a new surface handed back to the
 * caller. Shapes are laid down from back to front, so the order of the calls decides what covers
 * what. The felt goes one step further: once cairo has finished drawing, its pixels are changed
 * directly in memory.
 */
#include <cmath>
#include <cstdint>

#include "tools/assetgen/Pictures.h"

namespace assetgen {

Surface drawTableBackground() {
    const int w = 720, h = 1280;
    Surface s = newSurface(w, h);
    {
        Context ctx = newContext(s);
        cairo_t* cr = ctx.get();
        cairo_pattern_t* g = cairo_pattern_create_radial(360, 600, 40, 360, 640, 900);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.52, 0.31);
        cairo_pattern_add_color_stop_rgb(g, 0.55, 0.09, 0.38, 0.22);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.17, 0.10);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);

        // A faint woven diamond pattern, the kind printed into card-table felt.
        cairo_set_line_width(cr, 1.0);
        setColor(cr, {1, 1, 1, 0.025});
        // Each d starts one line to the lower right and one to the lower left. Running from -h to
        // w + h covers the corners, since a line moves sideways by h on its way down. All lines
        // share one stroke, so crossings are no brighter.
        for (int d = -h; d < w + h; d += 36) {
            cairo_move_to(cr, d, 0);
            cairo_line_to(cr, d + h, h);
            cairo_move_to(cr, d, 0);
            cairo_line_to(cr, d - h, h);
        }
        cairo_stroke(cr);

        // Vignette: the felt darkens towards the rim of the table.
        cairo_pattern_t* v = cairo_pattern_create_radial(360, 640, 380, 360, 640, 820);
        // Nothing darkens within 380 pixels of the centre. A corner is about 734 away, roughly 0.8
        // of the way to 820, so the dark layer is about 0.4 opaque there.
        cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(v, 1, 0, 0.02, 0.01, 0.5);
        cairo_set_source(cr, v);
        cairo_paint(cr);
        cairo_pattern_destroy(v);
    }
    // Fine grain: every pixel nudged a little, from a fixed seed.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    Noise noise(20240611u);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // For next() from 0 to just under 1, delta runs from -4 to 4; 0.5 gives 0. The three
            // channels share it, so the grain changes brightness and hardly hue.
            const int delta = static_cast<int>(noise.next() * 9.0) - 4;
            uint32_t p = row[x];
            // Alpha stays full from the opaque paint; writeWebAssets looks for that when it stores
            // a large picture as JPEG.
            uint32_t out = p & 0xff000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                int c = static_cast<int>((p >> shift) & 0xffu) + delta;
                // Without the clamp a value outside 0 to 255 would spill into the neighbouring
                // channels.
                c = c < 0 ? 0 : (c > 255 ? 255 : c);
                out |= static_cast<uint32_t>(c) << shift;
            }
            row[x] = out;
        }
    }
    // Cairo must be told that the pixels changed without its help before it uses the surface
    // again.
    cairo_surface_mark_dirty(s.get());
    return s;
}

Surface drawWinBanner() {
    const int w = 520, h = 180;
    Surface s = newSurface(w, h);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // The middle star reaches up to 17 - 19 = -2; the shift brings its tip to 4, inside the
    // picture.
    cairo_translate(cr, 0, 6);
    const Rgba red{0.82, 0.13, 0.17}, redDark{0.52, 0.05, 0.09}, gold{0.97, 0.78, 0.30};

    // Folded tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = side < 0 ? 8 : w - 8;
        const double x1 = side < 0 ? 96 : w - 96;
        cairo_move_to(cr, x1, 92);
        cairo_line_to(cr, x0, 92);
        // The notch cuts inwards on both sides: to x = 30 on the left and 490 on the right.
        cairo_line_to(cr, x0 + side * -22, 128);
        cairo_line_to(cr, x0, 164);
        cairo_line_to(cr, x1, 164);
        cairo_close_path(cr);
        setColor(cr, redDark);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColor(cr, {0.35, 0.02, 0.05});
        cairo_stroke(cr);
        // The shadowed fold where the tail tucks under the band.
        const double xf = side < 0 ? 60 : w - 60;
        cairo_move_to(cr, xf, 150);
        cairo_line_to(cr, x1 + side * 4, 164);
        cairo_line_to(cr, xf, 164);
        cairo_close_path(cr);
        setColor(cr, {0.25, 0.01, 0.03});
        cairo_fill(cr);
    }

    // The arched band.
    auto band = [&](double inset) {
        // The inset pulls all four edges inwards. At 0 the top rises from 68 at the ends to 47 in
        // the middle and the bottom from 150 to 129, so the band is 82 high at both.
        cairo_move_to(cr, 60 + inset, 68 + inset);
        cairo_curve_to(cr, 180, 40 + inset, 340, 40 + inset, w - 60 - inset, 68 + inset);
        cairo_line_to(cr, w - 60 - inset, 150 - inset);
        cairo_curve_to(cr, 340, 122 - inset, 180, 122 - inset, 60 + inset, 150 - inset);
        cairo_close_path(cr);
    };
    band(0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 48, 0, 150);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.30, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 0.5, red.r, red.g, red.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.07, 0.11);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    setColor(cr, {0.40, 0.03, 0.06});
    cairo_stroke(cr);
    band(6);
    cairo_set_line_width(cr, 2);
    setColor(cr, gold);
    cairo_stroke(cr);

    // Text: gold-edged white letters with a soft drop shadow.
    selectFont(cr, Font::SansBold, 58);
    cairo_save(cr);
    centredTextPath(cr, "You Win!", w / 2.0 + 2, 96 + 3);
    setColor(cr, {0.2, 0.0, 0.02, 0.55});
    cairo_fill(cr);
    cairo_restore(cr);
    centredTextPath(cr, "You Win!", w / 2.0, 96);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 5);
    setColor(cr, {0.45, 0.05, 0.08});
    // The fill below covers the inner half of this 5-pixel line, leaving 2.5 pixels round each
    // letter; stroking last would thin the letters.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* tg = cairo_pattern_create_linear(0, 70, 0, 122);
    cairo_pattern_add_color_stop_rgb(tg, 0, 1.0, 1.0, 0.96);
    cairo_pattern_add_color_stop_rgb(tg, 1, 1.0, 0.86, 0.45);
    cairo_set_source(cr, tg);
    cairo_fill(cr);
    cairo_pattern_destroy(tg);

    // Three stars riding on the arch.
    const double sx[] = {150, 260, 370}, sy[] = {30, 17, 30}, sr[] = {14, 19, 14};
    for (int i = 0; i < 3; ++i) {
        starPath(cr, sx[i], sy[i], 5, sr[i], sr[i] * 0.45, 0);
        setColor(cr, gold);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, {0.55, 0.35, 0.05});
        cairo_stroke(cr);
    }
    return s;
}

Surface drawPanel() {
    Surface s = newSurface(64, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Corners stay inside the 10-pixel border so the nine-slice keeps them round.
    roundedRect(cr, 1, 1, 62, 62, 9);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 1, 0, 63);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.17, 0.45, 0.58);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.10, 0.33, 0.46);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.22, 0.33);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    setColor(cr, {0.93, 0.80, 0.45});
    cairo_stroke(cr);
    // The half pixel lets the straight runs of the 1-pixel line cover whole pixels, so they stay
    // sharp.
    roundedRect(cr, 3.5, 3.5, 57, 57, 7);
    cairo_set_line_width(cr, 1);
    setColor(cr, {1, 1, 1, 0.18});
    cairo_stroke(cr);
    return s;
}

}  // namespace assetgen
