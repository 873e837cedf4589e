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

// A picture the renderer can draw; each texture has a process-unique id that backends use as
// the key of their own copy. A picture made in memory keeps its pixels. A picture file is
// read when its pixels are first asked for (a card face that is never shown is never
// decoded), and a renderer that keeps a ready-scaled copy may release the pixels, which are
// then read again if ever needed.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    explicit Texture(Image image, std::string source = {});
    // The picture in `fullPath`, of the given size, read on first use.
    Texture(std::string fullPath, int width, int height, std::string source);
    uint64_t getId() const { return mId; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    // The pixels, read from the file first if needed; empty if the file cannot be read.
    const Image& getImage() const;
    // Frees the pixels of a picture read from a file; false (nothing freed) for pictures
    // made in memory.
    bool releasePixels() const;
    // How many times the file was read (0 for pictures made in memory).
    int getReadCount() const { return mReads; }
    // The pixels as software renderers draw from them: premultiplied 0xAARRGGBB words, one
    // row after another. The first call converts them in place, so that a picture is held
    // in memory once; nullptr for an empty picture.
    const uint32_t* premultipliedArgb() const;
    // Whether every pixel is fully opaque (known once converted).
    bool isOpaque() const { return mOpaque; }
    const std::string& getSource() const { return mSource; }

private:
    void ensurePixels() const;

    uint64_t mId;
    mutable Image mImage;
    mutable bool mOpaque = false;
    mutable bool mLoaded = true;
    mutable int mReads = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::string mFile;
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
