#include "tools/assetgen/WebAssets.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/Paint.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {
// Pictures from this size on are the ones the desktop keeps uncompressed (opaque backgrounds).
constexpr long kLargePicturePixels = 500 * 500;
}  // namespace

bool writeWebAssets(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        std::fprintf(stderr, "assetgen: no asset folder %s\n", from.c_str());
        return false;
    }
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(),
                     ec.message().c_str());
        return false;
    }
    for (const auto& entry : fs::recursive_directory_iterator(to, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string path = entry.path().string();
        Surface picture(cairo_image_surface_create_from_png(path.c_str()));
        if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", path.c_str());
            return false;
        }
        // Only the large pictures are stored uncompressed; the small ones keep their bytes
        // (a round trip through cairo's premultiplied pixels would round soft edges).
        const long pixels = long(cairo_image_surface_get_width(picture.get())) *
                            cairo_image_surface_get_height(picture.get());
        if (pixels < kLargePicturePixels) continue;
        if (!writeCompressedPng(picture, path)) return false;
    }
    return !ec;
}

}  // namespace assetgen
