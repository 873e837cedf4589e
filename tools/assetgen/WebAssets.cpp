#include "tools/assetgen/WebAssets.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "tools/assetgen/Paint.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {
// Pictures from this size on are the ones the desktop keeps uncompressed (opaque backgrounds).
constexpr long kLargePicturePixels = 500 * 500;

// The felt is fine noise: at this quality, without chroma subsampling, it differs from the
// PNG by about 2 levels on average (at most 10) and weighs an eighth of it.
constexpr int kJpegQuality = 90;

bool isOpaque(cairo_surface_t* picture) {
    if (cairo_image_surface_get_format(picture) == CAIRO_FORMAT_RGB24) return true;
    if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) return false;
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + long(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xff) return false;
        }
    }
    return true;
}

// Writes an opaque picture as a baseline JPEG under `path`, whatever its extension: the
// browser build's decoder knows a picture by its content, not by its name.
bool writeJpeg(cairo_surface_t* picture, const std::string& path) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    info.optimize_coding = TRUE;
    info.comp_info[0].h_samp_factor = 1;  // full-resolution colour: no 4:2:0 smearing
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> rgb(size_t(width) * 3);
    while (info.next_scanline < info.image_height) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + long(info.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            rgb[size_t(x) * 3] = (row[x] >> 16) & 0xff;
            rgb[size_t(x) * 3 + 1] = (row[x] >> 8) & 0xff;
            rgb[size_t(x) * 3 + 2] = row[x] & 0xff;
        }
        JSAMPROW line = rgb.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool ok = std::fclose(out) == 0;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}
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
        cairo_surface_flush(picture.get());
        // Opaque ones (the table's felt) go lossy, the rest compressed losslessly.
        const bool written = isOpaque(picture.get()) ? writeJpeg(picture.get(), path)
                                                     : writeCompressedPng(picture, path);
        if (!written) return false;
    }
    return !ec;
}

}  // namespace assetgen
