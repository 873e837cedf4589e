#pragma once

#include <cairo.h>

#include <memory>
#include <string>

// Small helpers over cairo shared by every picture of the generator.
namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

struct Rgba {
    double r, g, b, a = 1.0;
};

// A cleared ARGB picture and a context drawing on it.
Surface newSurface(int width, int height);
Context newContext(const Surface& surface);

void setColor(cairo_t* cr, Rgba c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Five-pointed (or n-pointed) star path centred at (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotationRad);

// Faces loaded from the font files of the build machine's fonts-dejavu-core package, so the
// text drawn does not depend on the fontconfig setup.
enum class Font { Sans, SansBold, Serif, SerifBold };
void selectFont(cairo_t* cr, Font font, double size);
// Draws text with its ink box centred on (cx, cy); returns the ink width.
double centredText(cairo_t* cr, const std::string& text, double cx, double cy);
// Adds text's outline to the path with its ink box centred on (cx, cy).
void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);

// Writes the picture, creating parent folders; false (with a message) on failure.
bool writePng(const Surface& surface, const std::string& path);
// Always compressed, whatever the size: for pictures sent over a network (the browser build).
bool writeCompressedPng(const Surface& surface, const std::string& path);
bool writeText(const std::string& path, const std::string& text);
void makeParentDirs(const std::string& path);

// A tiny deterministic generator for textures and jitter (never seeded from the clock).
class Noise {
public:
    explicit Noise(unsigned seed) : mState(seed ? seed : 1u) {}
    double next();  // 0 <= value < 1

private:
    unsigned mState;
};

}  // namespace assetgen
