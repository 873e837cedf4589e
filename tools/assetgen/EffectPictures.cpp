/*
 * Paints small transparent effect pictures by layering soft glows and crisp shapes from back to
 * front. Each public function makes its own surface and context, draws in pixel coordinates around
 * the picture's centre and returns the surface. The helper glow supplies the halos and the bright
 * cores. The order of the calls is the stacking order, so a core drawn earlier would vanish under
 * the shapes.
 */
#include <cmath>

#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

namespace {

// Colour runs from inner at the centre to outer at 35% of the radius, then to outer's colour at
// alpha 0 on the rim, so the disc has no hard edge.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgba inner, Rgba outer) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(g, 0.35, outer.r, outer.g, outer.b, outer.a);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

Surface drawFireworkFlash() {
    const double c = 64;
    Surface s = newSurface(128, 128);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    glow(cr, c, c, 62, {1, 0.95, 0.75, 0.55}, {1, 0.55, 0.25, 0.25});
    // Rays of two lengths, alternating, each fading out towards its tip.
    Noise jitter(77u);
    const int rays = 24;
    for (int i = 0; i < rays; ++i) {
        // Rays sit 15 degrees apart and the jitter moves each by at most 0.04 rad, about 2.3
        // degrees, so neighbours never swap places. The order of the next() calls fixes the
        // picture: an extra call here would also move the sparks below.
        const double a = i * 2 * M_PI / rays + (jitter.next() - 0.5) * 0.08;
        const double len = (i % 2 == 0 ? 60 : 42) - jitter.next() * 6;
        cairo_move_to(cr, c + 6 * std::cos(a - 0.5), c + 6 * std::sin(a - 0.5));
        cairo_line_to(cr, c + len * std::cos(a), c + len * std::sin(a));
        cairo_line_to(cr, c + 6 * std::cos(a + 0.5), c + 6 * std::sin(a + 0.5));
        cairo_close_path(cr);
        // The gradient ends at this ray's own length, so short and long rays both reach zero alpha
        // at the tip.
        cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, len);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.82, 0.4, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Sparks scattered around the burst.
    for (int i = 0; i < 18; ++i) {
        const double a = jitter.next() * 2 * M_PI;
        const double r = 22 + jitter.next() * 36;
        // The farthest spark centre is below 58 and the largest radius below 5.5, so sparks end
        // within 63.5 of the centre and fit the half width of 64.
        glow(cr, c + r * std::cos(a), c + r * std::sin(a), 3 + jitter.next() * 2.5,
             {1, 1, 0.9, 0.95}, {1, 0.7, 0.3, 0.5});
    }
    glow(cr, c, c, 18, {1, 1, 1, 1}, {1, 0.95, 0.7, 0.8});
    return s;
}

Surface drawStar() {
    const double c = 32;
    Surface s = newSurface(64, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    glow(cr, c, c, 30, {1, 1, 0.9, 0.6}, {1, 0.9, 0.5, 0.18});
    // Four-pointed star with concave sides: both control points of each curve lie at the waist, so
    // a smaller waist gives thinner arms.
    auto sparkle = [&](double len, double waist, double rot, Rgba col) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, rot);
        cairo_move_to(cr, 0, -len);
        cairo_curve_to(cr, waist, -waist, waist, -waist, len, 0);
        cairo_curve_to(cr, waist, waist, waist, waist, 0, len);
        cairo_curve_to(cr, -waist, waist, -waist, waist, -len, 0);
        cairo_curve_to(cr, -waist, -waist, -waist, -waist, 0, -len);
        cairo_close_path(cr);
        // Restoring drops the rotation but keeps the path, which was already transformed as it was
        // built.
        cairo_restore(cr);
        setColor(cr, col);
        cairo_fill(cr);
    };
    sparkle(20, 3, M_PI / 4, {1, 0.95, 0.7, 0.7});
    sparkle(31, 4.5, 0, {1, 1, 0.92, 1});
    glow(cr, c, c, 8, {1, 1, 1, 1}, {1, 1, 1, 0.6});
    return s;
}

Surface drawSuitParticle(int suit) {
    Surface s = newSurface(32, 32);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Bright, saturated versions of the suits so the bursts show on the dark felt.
    const Rgba fill[] = {
        {0.80, 0.88, 1.0}, {0.65, 1.0, 0.62}, {1.0, 0.80, 0.20}, {1.0, 0.33, 0.45}};
    // suit counts from 1 to 4 and picks the colours in the order listed.
    const Rgba col = fill[suit - 1];
    glow(cr, 16, 16, 16, {col.r, col.g, col.b, 0.55}, {col.r, col.g, col.b, 0.2});
    suitPath(cr, suit, 16, 16, 22);
    setColor(cr, col);
    // The path is kept so that the white rim follows the same outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_stroke(cr);
    // Highlight on the upper left.
    glow(cr, 12, 11, 5, {1, 1, 1, 0.8}, {1, 1, 1, 0.2});
    return s;
}

}  // namespace assetgen
