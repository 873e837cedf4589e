#include "engine/backends/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/pixman/PixmanRenderer.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto renderer = std::make_unique<PixmanRenderer>();
    renderer->allocateTarget(width, height);
    return renderer;
}

bool saveScreenshot(const DrawList& list, Size designSize, int width, int height,
                    const std::string& pngPath, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the frame has no size";
        return false;
    }
    PixmanRenderer renderer;
    renderer.allocateTarget(width, height);
    if (!renderer.pixels()) {
        error = "no picture of that size";
        return false;
    }
    renderer.render(list, designSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(renderer.pixels()), width, height, 32, renderer.strideBytes(),
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("no picture of that size: ") + SDL_GetError();
        return false;
    }
    bool ok = true;
    if (IMG_SavePNG(surface, pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
