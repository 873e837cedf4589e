/*
 * Measures and renders text through one shared cache of SDL_ttf fonts, so both use the same font
 * object for a given path and rounded size. Fonts open on first request and stay open until
 * destruction.
 */
#include "engine/backends/sdl/SdlFontRasteriser.h"

#include <SDL.h>

#include <cmath>

#include "engine/backends/sdl/SdlSurfaceImage.h"

namespace engine {

SdlFontRasteriser::SdlFontRasteriser() { mReady = TTF_Init() == 0; }

SdlFontRasteriser::~SdlFontRasteriser() {
    for (auto& [key, f] : mFonts) {
        // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
        if (f) TTF_CloseFont(f);
    }
    if (mReady) TTF_Quit();
}

TTF_Font* SdlFontRasteriser::font(const std::string& path, float size) {
    if (!mReady || path.empty()) return nullptr;
    // Sizes 11.6 and 12.4 both share the 12 entry, and 0.3 is raised to 1.
    const int points = std::max(1, int(std::lround(size)));
    const auto key = std::make_pair(path, points);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), points);
    mFonts.emplace(key, f);
    return f;
}

Size SdlFontRasteriser::measure(const std::string& fontPath, float fontSize,
                                const std::string& text) {
    TTF_Font* f = font(fontPath, fontSize);
    if (!f) return Size();
    int w = 0, h = 0;
    // Empty text keeps the line height with zero width, though render refuses it.
    if (text.empty()) return Size(0, float(TTF_FontHeight(f)));
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return Size();
    return Size(float(w), float(h));
}

bool SdlFontRasteriser::render(const std::string& fontPath, float fontSize, const std::string& text,
                               Image& out) {
    TTF_Font* f = font(fontPath, fontSize);
    if (!f || text.empty()) return false;
    return takeSurfaceAsImage(
        TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}), out);
}

}  // namespace engine
