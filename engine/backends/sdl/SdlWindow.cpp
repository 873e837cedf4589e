#include "engine/backends/sdl/SdlWindow.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->mWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window->mWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // A GPU renderer when there is one; the software one otherwise (plain X servers, Xvfb).
    window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!window->mRenderer) {
        window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->mRenderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    return window;
}

SdlWindow::~SdlWindow() {
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

Size SdlWindow::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return Size(float(w), float(h));
}

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return Size(float(w), float(h));
}

}  // namespace engine
