/*
 * Shrinks a picture to a small grid of opaque colours, each the mean of one square block of
 * pixels. The picture is first converted to 32-bit ARGB so that one set of shifts fits any input
 * format. A failed load or conversion returns the default Surround.
 */
#include "hosts/desktop/Felt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

engine::Renderer::Surround feltAround(const std::string& backgroundPng, int block) {
    engine::Renderer::Surround out;
    SDL_Surface* loaded = IMG_Load(backgroundPng.c_str());
    if (!loaded) return out;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!picture) return out;
    // Rounds up so the right and bottom remainders get blocks: 100 pixels at block 8 give 13
    // columns, the last 4 pixels wide.
    out.width = (picture->w + block - 1) / block;
    out.height = (picture->h + block - 1) / block;
    out.argb.assign(size_t(out.width) * size_t(out.height), 0xff000000u);
    const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
    for (int by = 0; by < out.height; ++by) {
        for (int bx = 0; bx < out.width; ++bx) {
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int y = by * block; y < std::min(picture->h, (by + 1) * block); ++y) {
                // Rows are found by pitch, in bytes, because a surface may pad them.
                const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * picture->pitch);
                for (int x = bx * block; x < std::min(picture->w, (bx + 1) * block); ++x) {
                    for (int c = 0; c < 3; ++c) sum[c] += (row[x] >> (16 - 8 * c)) & 0xffu;
                    ++n;
                }
            }
            uint32_t value = 0xff000000u;
            // Adding n / 2 rounds to nearest; n counts real pixels, so cut-off edge blocks are not
            // darkened.
            for (int c = 0; c < 3; ++c) value |= ((sum[c] + n / 2) / n) << (16 - 8 * c);
            out.argb[size_t(by) * size_t(out.width) + size_t(bx)] = value;
        }
    }
    SDL_FreeSurface(picture);
    return out;
}
