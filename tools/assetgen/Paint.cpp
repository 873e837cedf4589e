/*
 * Wraps cairo, FreeType and libpng into the steps a picture goes through: create a surface, draw
 * shapes and text on it, write it out. Path helpers such as roundedRect only add to the current
 * path, and the caller fills or strokes it. Text functions use whatever font the context holds, so
 * selectFont comes first. Large pictures go through libpng with no compression and the rest
 * through cairo's own writer. Noise gives repeatable jitter, and the font cache is the one state
 * shared between calls.
 */
#include "tools/assetgen/Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace assetgen {

// The pixels start fully transparent. On failure cairo returns an error surface rather than null,
// and drawing on it does nothing.
Surface newSurface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// The context holds its own reference to the surface, so either may be released first.
Context newContext(const Surface& surface) {
    Context cr(cairo_create(surface.get()));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
    return cr;
}

void setColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side: a 40 by 20 box with radius 15 gets 10 and
    // becomes a pill.
    const double r = std::min(radius, std::min(w, h) / 2);
    // Without this, a line would run from any earlier current point to the first corner. The
    // straight sides need no calls, as each arc joins itself to the previous one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotationRad) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn makes the first outer point face up. With 5 points the step
        // is 36 degrees, alternating between the outer and inner radius.
        const double a = rotationRad - M_PI / 2 + i * M_PI / points;
        const double rad = (i % 2 == 0) ? outer : inner;
        const double x = cx + rad * std::cos(a);
        const double y = cy + rad * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

namespace {

const char* fontFile(Font font) {
    switch (font) {
        case Font::Sans:
            return LUMORRA_FONT_DIR "/DejaVuSans.ttf";
        case Font::SansBold:
            return LUMORRA_FONT_DIR "/DejaVuSans-Bold.ttf";
        case Font::Serif:
            return LUMORRA_FONT_DIR "/DejaVuSerif.ttf";
        case Font::SerifBold:
            return LUMORRA_FONT_DIR "/DejaVuSerif-Bold.ttf";
    }
    return LUMORRA_FONT_DIR "/DejaVuSans.ttf";
}

// Faces live for the whole run of the generator, which is short.
cairo_font_face_t* fontFace(Font font) {
    static FT_Library library = nullptr;
    static std::map<Font, cairo_font_face_t*> faces;
    if (auto it = faces.find(font); it != faces.end()) return it->second;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile(font), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", fontFile(font));
        return nullptr;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[font] = cf;
    return cf;
}

}  // namespace

void selectFont(cairo_t* cr, Font font, double size) {
    // If the font cannot be loaded, the context keeps its current face and text is still drawn.
    if (cairo_font_face_t* face = fontFace(font)) cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off so that glyph shapes and spacing scale smoothly instead of snapping to the
    // pixel grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double centredText(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings lead from the text origin to the ink's top left corner. With x_bearing 1, width
    // 10 and cx 50 the origin is 44, so the ink spans 45 to 55.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_show_text(cr, text.c_str());
    return e.width;
}

void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}

void makeParentDirs(const std::string& path) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // An error is ignored here because opening the file afterwards will fail and be reported. A
    // bare file name has no parent to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

namespace {

// Pictures this large are written without compression: the table's background is read at
// every start, and stored blocks inflate at memory speed where compressed ones cost tens of
// milliseconds. Small pictures stay compressed; reading them is quick either way.
constexpr int kStoredFromPixels = 500 * 500;

// Expects a flushed ARGB32 surface, since it reads the pixel memory directly.
bool writeStoredPng(cairo_surface_t* surface, const std::string& path) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(size_t(w) * 4);
    bool ok = png && info;
    // libpng reports errors by jumping back here. The row buffer and the file are set up before
    // this point, so the cleanup below serves both outcomes.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, 0);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            // Cairo holds premultiplied native-endian ARGB words; PNG wants straight RGBA.
            const auto* words =
                reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < w; ++x) {
                const uint32_t p = words[x];
                const uint32_t a = p >> 24;
                unsigned char* out = row.data() + size_t(x) * 4;
                for (int c = 0; c < 3; ++c) {
                    // For c = 0, 1, 2 the shift is 16, 8, 0, which picks red, green and blue.
                    const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                    // Divides the alpha back out, rounding to nearest: v = 64 with a = 128 gives
                    // 128. Zero alpha is handled apart to avoid dividing by zero.
                    out[c] =
                        a == 0 ? 0 : (unsigned char)std::min<uint32_t>(255, (v * 255 + a / 2) / a);
                }
                out[3] = (unsigned char)a;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so the file is closed even after an encoding error; it also reveals
    // failures in writing the last buffered bytes.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

bool writePng(const Surface& surface, const std::string& path) {
    makeParentDirs(path);
    // Pending drawing must reach the pixel memory before writeStoredPng reads it.
    cairo_surface_flush(surface.get());
    if (cairo_image_surface_get_width(surface.get()) *
            cairo_image_surface_get_height(surface.get()) >=
        kStoredFromPixels) {
        if (writeStoredPng(surface.get(), path)) return true;
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return writeCompressedPng(surface, path);
}

bool writeCompressedPng(const Surface& surface, const std::string& path) {
    makeParentDirs(path);
    cairo_surface_flush(surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text) {
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the test makes a failed final flush count as an error.
    out.close();
    if (!out) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// The state must never be 0, since shifts and xors would keep it there; the constructor replaces a
// zero seed with 1.
double Noise::next() {
    // xorshift32
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215 / 16777216,
    // just below 1.
    return (mState >> 8) * (1.0 / 16777216.0);
}

}  // namespace assetgen
