/*
 * Holds pictures whose pixels are decoded on first use, and a cache that shares one texture per
 * path. addImage() reads just the size where the decoder can; ensurePixels() decodes later, when
 * getImage() or premultipliedArgb() needs the pixels. Both forms of pixels share one buffer, and
 * the flag in Image tells which it holds.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Ids start at 1, and the atomic counter keeps them distinct across threads.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

// The size is read from mImage because the parameter has been moved from; this relies on mImage
// being declared before mWidth and mHeight.
Texture::Texture(Image image, std::string source)
    : mId(nextTextureId()),
      mImage(std::move(image)),
      mWidth(mImage.width),
      mHeight(mImage.height),
      mSource(std::move(source)) {}

Texture::Texture(std::string fullPath, int width, int height, std::string source)
    : mId(nextTextureId()),
      mLoaded(false),
      mWidth(width),
      mHeight(height),
      mFile(std::move(fullPath)),
      mSource(std::move(source)) {}

void Texture::ensurePixels() const {
    if (mLoaded) return;
    // Set before decoding, so a file that fails is not tried again on every call, only after
    // releasePixels().
    mLoaded = true;
    ++mReads;
    ImageDecoder* decoder = Director::getInstance().getImageDecoder();
    Image image;
    if (decoder && decoder->decode(mFile, image) && image.width == mWidth &&
        image.height == mHeight && image.rgba.size() == size_t(mWidth) * size_t(mHeight) * 4) {
        mImage = std::move(image);
    } else {
        // Shown as nothing, as a picture that cannot be loaded at all.
        logOnce("TextureCache: cannot load picture " + mSource);
        mImage = Image{};
    }
}

const Image& Texture::getImage() const {
    ensurePixels();
    return mImage;
}

// Without a file the pixels could not be read again, so they stay. Releasing invalidates pointers
// handed out earlier, and the fresh Image also clears the premultiplied flag, so the next use
// converts again.
bool Texture::releasePixels() const {
    if (mFile.empty() || !mLoaded) return false;
    mImage = Image{};
    mLoaded = false;
    return true;
}

std::vector<uint8_t> straightRgba(const Image& image) {
    if (!image.premultipliedArgb) return image.rgba;
    std::vector<uint8_t> out(image.rgba.size());
    const size_t n = image.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        uint32_t word;
        std::memcpy(&word, image.rgba.data() + i * 4, 4);
        const uint32_t a = word >> 24;
        uint8_t* p = out.data() + i * 4;
        p[3] = uint8_t(a);
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = (word >> (16 - 8 * c)) & 0xff;
            // Undoes the premultiplying, rounded to nearest: alpha 128 and stored red 64 give (64
            // * 255 + 64) / 128 = 128. Zero alpha has no colour to recover and would divide by
            // zero.
            p[c] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
        }
    }
    return out;
}

const uint32_t* Texture::premultipliedArgb() const {
    ensurePixels();
    if (mImage.empty()) return nullptr;
    // The flag prevents a second conversion, which would darken translucent pixels again.
    if (!mImage.premultipliedArgb) {
        bool opaque = true;
        uint8_t* p = mImage.rgba.data();
        const size_t n = size_t(mImage.width) * size_t(mImage.height);
        for (size_t i = 0; i < n; ++i, p += 4) {
            const uint32_t a = p[3];
            opaque = opaque && a == 255;
            // Premultiplied, rounded to nearest.
            const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                           b = (p[2] * a + 127) / 255;
            const uint32_t word = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(p, &word, 4);
        }
        mImage.premultipliedArgb = true;
        mOpaque = opaque;
    }
    return reinterpret_cast<const uint32_t*>(mImage.rgba.data());
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // The key is the path as given, not the resolved one. Failures are not stored, so a later call
    // tries the file again.
    if (auto it = mTextures.find(path); it != mTextures.end()) return it->second;
    Director& director = Director::getInstance();
    ImageDecoder* decoder = director.getImageDecoder();
    if (!decoder) {
        logOnce("TextureCache: no image decoder installed, cannot load " + path);
        return nullptr;
    }
    const std::string full = director.getFileUtils().fullPathForFilename(path);
    int width = 0, height = 0;
    if (decoder->readSize(full, width, height)) {
        // Only the header now; the pixels when the picture is first drawn.
        auto texture = std::make_shared<Texture>(full, width, height, path);
        mTextures.emplace(path, texture);
        return texture;
    }
    // With no size available the picture is decoded now and kept as one made in memory, so its
    // pixels cannot be released.
    Image image;
    if (!decoder->decode(full, image) || image.empty() ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        logOnce("TextureCache: cannot load picture " + path);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(image), path);
    mTextures.emplace(path, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    auto it = mTextures.find(path);
    return it == mTextures.end() ? nullptr : it->second;
}

// Textures still held elsewhere live on; loading their path again creates a new texture with a new
// id.
void TextureCache::removeAllTextures() { mTextures.clear(); }

}  // namespace engine
