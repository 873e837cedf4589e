#include "engine/backends/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlRenderer.h"

namespace engine {

namespace {

class OffscreenRenderer : public Renderer {
public:
    OffscreenRenderer(SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer)
        : mSurface(surface), mRenderer(std::move(renderer)) {}
    ~OffscreenRenderer() override {
        mRenderer.reset();
        SDL_FreeSurface(mSurface);
    }
    void render(const DrawList& list, Size designSize) override {
        mRenderer->render(list, designSize);
    }

private:
    SDL_Surface* mSurface;
    std::unique_ptr<SdlRenderer> mRenderer;
};

}  // namespace

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto renderer = SdlRenderer::createForSurface(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<OffscreenRenderer>(surface, std::move(renderer));
}

bool saveScreenshot(const DrawList& list, Size designSize, int width, int height,
                    const std::string& pngPath, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the frame has no size";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("no picture of that size: ") + SDL_GetError();
        return false;
    }
    bool ok = false;
    {
        auto renderer = SdlRenderer::createForSurface(surface);
        if (renderer) {
            renderer->render(list, designSize);
            ok = true;
        } else {
            error = std::string("no software renderer: ") + SDL_GetError();
        }
    }
    if (ok && IMG_SavePNG(surface, pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
