#include "engine/backends/web/BrowserFontRasteriser.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace {

// 1 when the face is usable now (a face made from bytes is "loaded" at once), 0 otherwise.
// clang-format off
EM_JS(int, lumorra_font_register, (const char* family, const unsigned char* data, int size), {
  try {
    const face = new FontFace(UTF8ToString(family), HEAPU8.slice(data, data + size));
    document.fonts.add(face);
    return face.status === "loaded" ? 1 : (face.load(), 1);
  } catch (e) {
    console.error("font", e);
    return 0;
  }
});
// clang-format on

// The canvas context set to the font; its measure of `text`: width and line height (the
// font's ascent plus descent, as the desktop's TrueType renderer reports), both rounded up.
// clang-format off
EM_JS(void, lumorra_text_measure, (const char* family, float px, const char* utf8, int* size), {
  const c = Module.lumorraTextCanvas || (Module.lumorraTextCanvas = new OffscreenCanvas(1, 1));
  const g = c.getContext("2d", {willReadFrequently: true});
  g.font = px + "px '" + UTF8ToString(family) + "'";
  const m = g.measureText(UTF8ToString(utf8));
  HEAP32[size >> 2] = Math.ceil(m.width);
  HEAP32[(size >> 2) + 1] = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  HEAP32[(size >> 2) + 2] = Math.round(m.fontBoundingBoxAscent);
});
// clang-format on

// Draws `text` in white at the baseline `ascent` on a width x height canvas and copies its
// RGBA pixels (not premultiplied) into `out`.
// clang-format off
EM_JS(void, lumorra_text_draw, (const char* family, float px, const char* utf8, int width,
                                int height, int ascent, unsigned char* out), {
  const c = Module.lumorraTextCanvas;
  c.width = width;
  c.height = height;  // also resets the context's state
  const g = c.getContext("2d", {willReadFrequently: true});
  g.font = px + "px '" + UTF8ToString(family) + "'";
  g.fillStyle = "#fff";
  g.textBaseline = "alphabetic";
  g.fillText(UTF8ToString(utf8), 0, ascent);
  HEAPU8.set(g.getImageData(0, 0, width, height).data, out);
});
// clang-format on

}  // namespace

namespace engine {

const std::string& BrowserFontRasteriser::family(const std::string& fontPath) {
    auto it = mFamilies.find(fontPath);
    if (it != mFamilies.end()) return it->second;
    std::string name;
    std::ifstream in(fontPath, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (!bytes.empty()) {
        const std::string candidate = "lumorra-font-" + std::to_string(mFamilies.size());
        if (lumorra_font_register(candidate.c_str(), bytes.data(), int(bytes.size()))) {
            name = candidate;
        }
    }
    if (name.empty()) log("Font: cannot use %s", fontPath.c_str());
    return mFamilies.emplace(fontPath, name).first->second;
}

Size BrowserFontRasteriser::measure(const std::string& fontPath, float fontSize,
                                    const std::string& text) {
    const std::string& name = family(fontPath);
    if (name.empty() || fontSize <= 0) return Size();
    int size[3] = {};
    lumorra_text_measure(name.c_str(), std::round(fontSize), text.c_str(), size);
    return Size(float(text.empty() ? 0 : size[0]), float(size[1]));
}

bool BrowserFontRasteriser::render(const std::string& fontPath, float fontSize,
                                   const std::string& text, Image& out) {
    const std::string& name = family(fontPath);
    if (name.empty() || text.empty() || fontSize <= 0) return false;
    const float px = std::round(fontSize);
    int size[3] = {};
    lumorra_text_measure(name.c_str(), px, text.c_str(), size);
    if (size[0] <= 0 || size[1] <= 0) return false;
    out.width = size[0];
    out.height = size[1];
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    lumorra_text_draw(name.c_str(), px, text.c_str(), out.width, out.height, size[2],
                      out.rgba.data());
    return true;
}

}  // namespace engine
