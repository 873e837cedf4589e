#pragma once

#include <map>
#include <string>

#include "engine/Backends.h"

namespace engine {

// Labels drawn by the browser's own text engine: the font file's bytes are registered once
// as a FontFace (ready at once, being built from memory), and each text is measured and drawn
// in white on an OffscreenCanvas whose pixels are copied into the engine's image.
class BrowserFontRasteriser : public FontRasteriser {
public:
    Size measure(const std::string& fontPath, float fontSize, const std::string& text) override;
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                Image& out) override;

private:
    // The CSS family name the font was registered under; empty when the file is unreadable.
    const std::string& family(const std::string& fontPath);

    std::map<std::string, std::string> mFamilies;
};

}  // namespace engine
