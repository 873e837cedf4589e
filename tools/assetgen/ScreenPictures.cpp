#include "tools/assetgen/Pictures.h"

namespace assetgen {

Surface drawFigurePanel() {
    Surface s = newSurface(64, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // A dark, see-through plate: the felt shows through, so it reads as a board of figures
    // and never as one of the bright buttons. The corners stay inside the 12-pixel border.
    roundedRect(cr, 1, 1, 62, 62, 11);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 1, 0, 63);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.13, 0.09, 0.80);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.01, 0.07, 0.05, 0.86);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, {0.93, 0.80, 0.45, 0.85});
    cairo_stroke(cr);
    return s;
}

Surface drawQuestionPlate() {
    Surface s = newSurface(64, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Opaque, so nothing of the screen behind shows through the question.
    roundedRect(cr, 1, 1, 62, 62, 11);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 1, 0, 63);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.07, 0.27, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.15, 0.10);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, {0.93, 0.80, 0.45});
    cairo_stroke(cr);
    return s;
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
