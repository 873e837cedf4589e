#include "engine/backends/web/StbImageDecoder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG  // the web copy of the felt
#include <stb/stb_image.h>

#include "engine/Texture.h"

namespace engine {

namespace {

// The first `limit` bytes of a file (all of it when `limit` is 0).
std::vector<unsigned char> readBytes(const std::string& path, size_t limit = 0) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    if (limit == 0) {
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    }
    std::vector<unsigned char> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

}  // namespace

bool StbImageDecoder::readSize(const std::string& path, int& width, int& height) {
    // A PNG's size is in its first chunk; a JPEG's frame header may come after its tables
    // and comments, which a few kilobytes cover.
    const std::vector<unsigned char> head = readBytes(path, 64 * 1024);
    int channels = 0;
    return !head.empty() &&
           stbi_info_from_memory(head.data(), int(head.size()), &width, &height, &channels) == 1 &&
           width > 0 && height > 0;
}

bool StbImageDecoder::decode(const std::string& path, Image& out) {
    const std::vector<unsigned char> bytes = readBytes(path);
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
