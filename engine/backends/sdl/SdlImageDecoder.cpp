#include "engine/backends/sdl/SdlImageDecoder.h"

#include <png.h>

#include "engine/Texture.h"

namespace engine {

// libpng straight into the picture's own buffer: one pass, no intermediate surfaces, and
// none of the dozen format libraries a general image loader drags into the program.
bool SdlImageDecoder::decode(const std::string& path, Image& out) {
    if (path.empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(pixels);
    out.premultipliedArgb = false;
    return !out.empty();
}

bool SdlImageDecoder::readSize(const std::string& path, int& width, int& height) {
    if (path.empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    width = int(image.width);
    height = int(image.height);
    png_image_free(&image);
    return width > 0 && height > 0;
}

bool writePng(const std::string& path, const uint32_t* argb, int width, int height, int strideBytes,
              std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    // 0xAARRGGBB words in memory are the bytes B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, argb, strideBytes, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace engine
