#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "engine/Backends.h"

namespace engine {

// Measures and renders one line of UTF-8 text with SDL_ttf, white on transparent. Fonts are
// opened once per file and pixel size; a font that cannot be opened is remembered as
// missing, so it is not tried again on every label.
class SdlFontRasteriser : public FontRasteriser {
public:
    SdlFontRasteriser();
    ~SdlFontRasteriser() override;
    SdlFontRasteriser(const SdlFontRasteriser&) = delete;
    SdlFontRasteriser& operator=(const SdlFontRasteriser&) = delete;

    Size measure(const std::string& fontPath, float fontSize, const std::string& text) override;
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                Image& out) override;

private:
    TTF_Font* font(const std::string& path, float size);
    std::map<std::pair<std::string, int>, TTF_Font*> mFonts;
    bool mReady = false;
};

}  // namespace engine
