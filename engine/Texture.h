#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Decoded RGBA pixels, 8 bits per channel, rows top to bottom, not premultiplied; or, once
// a software renderer asked for them (Texture::premultipliedArgb), premultiplied 0xAARRGGBB
// words in the same bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool premultipliedArgb = false;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Straight RGBA bytes of `image`, whichever form it holds (for renderers that upload RGBA).
std::vector<uint8_t> straightRgba(const Image& image);

// A picture the renderer can draw. Pixels stay in memory so that any backend (a window, an
// offscreen screenshot) can upload them; each texture has a process-unique id that backends
// use as the key of their own copy.
class Texture {
public:
    explicit Texture(Image image, std::string source = {});
    uint64_t getId() const { return mId; }
    int getPixelsWide() const { return mImage.width; }
    int getPixelsHigh() const { return mImage.height; }
    Size getContentSize() const { return Size(float(mImage.width), float(mImage.height)); }
    const Image& getImage() const { return mImage; }
    // The pixels as software renderers draw from them: premultiplied 0xAARRGGBB words, one
    // row after another. The first call converts them in place, so that a picture is held
    // in memory once; nullptr for an empty picture.
    const uint32_t* premultipliedArgb() const;
    // Whether every pixel is fully opaque (known once converted).
    bool isOpaque() const { return mOpaque; }
    const std::string& getSource() const { return mSource; }

private:
    uint64_t mId;
    mutable Image mImage;
    mutable bool mOpaque = false;
    std::string mSource;
};

// Loads each picture file once. A file that cannot be loaded is logged once and yields
// nullptr; callers show nothing for it.
class TextureCache {
public:
    std::shared_ptr<Texture> addImage(const std::string& path);
    std::shared_ptr<Texture> getTextureForKey(const std::string& path) const;
    void removeAllTextures();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> mTextures;
};

}  // namespace engine
