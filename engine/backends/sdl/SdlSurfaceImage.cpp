/*
 * Turns a surface of another format into a tightly packed RGBA Image by way of a converted
 * temporary surface.
 */
#include "engine/backends/sdl/SdlSurfaceImage.h"

#include <SDL.h>

#include <cstring>

#include "engine/Texture.h"

namespace engine {

bool takeSurfaceAsImage(SDL_Surface* surface, Image& out) {
    if (!surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion is checked, so the caller's surface is gone on failure too.
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = size_t(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // Row by row, since pitch may exceed the 12 bytes that 3 pixels fill.
        std::memcpy(out.rgba.data() + size_t(y) * row, src + size_t(y) * size_t(rgba->pitch), row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return !out.empty();
}

}  // namespace engine
