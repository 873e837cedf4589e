#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

// A 64 x 64 plate with round corners inside its 12-pixel border, filled from `top` to
// `bottom` and edged in gold.
Surface drawPlate(Rgba top, Rgba bottom, Rgba edge, double edgeWidth) {
    Surface s = newSurface(64, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    roundedRect(cr, 1, 1, 62, 62, 11);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 1, 0, 63);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, edgeWidth);
    setColor(cr, edge);
    cairo_stroke(cr);
    return s;
}

}  // namespace

Surface drawFigurePanel() {
    // Dark and see-through: the felt shows through, so it reads as a board of figures and
    // never as one of the bright buttons.
    return drawPlate({0.02, 0.13, 0.09, 0.80}, {0.01, 0.07, 0.05, 0.86}, {0.93, 0.80, 0.45, 0.85},
                     1.5);
}

Surface drawQuestionPlate() {
    // Opaque, so nothing of the screen behind shows through the question.
    return drawPlate({0.07, 0.27, 0.18}, {0.03, 0.15, 0.10}, {0.93, 0.80, 0.45}, 2.5);
}

Surface drawVeil() {
    const int w = 72, h = 128;
    Surface s = newSurface(w, h);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Darkest at the rim, so the question in the middle stands out on any screen.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, 10, w / 2.0, h / 2.0, 80);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.80);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    return s;
}

}  // namespace assetgen
