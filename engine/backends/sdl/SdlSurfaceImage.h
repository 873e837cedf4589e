#pragma once

struct SDL_Surface;

namespace engine {

struct Image;

// Copies any SDL surface into RGBA pixels, rows top to bottom, and frees the surface.
// False (and `out` untouched or empty) when the surface is missing or cannot be converted.
bool takeSurfaceAsImage(SDL_Surface* surface, Image& out);

}  // namespace engine
