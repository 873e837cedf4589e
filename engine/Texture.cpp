#include "engine/Texture.h"

#include <atomic>

#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Texture::Texture(Image image, std::string source)
    : mId(nextTextureId()), mImage(std::move(image)), mSource(std::move(source)) {}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = mTextures.find(path); it != mTextures.end()) return it->second;
    Director& director = Director::getInstance();
    ImageDecoder* decoder = director.getImageDecoder();
    if (!decoder) {
        logOnce("TextureCache: no image decoder installed, cannot load " + path);
        return nullptr;
    }
    const std::string full = director.getFileUtils().fullPathForFilename(path);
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

void TextureCache::removeAllTextures() { mTextures.clear(); }

}  // namespace engine
