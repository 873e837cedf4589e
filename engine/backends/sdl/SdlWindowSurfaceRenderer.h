#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Backends.h"
#include "engine/backends/pixman/PixmanRenderer.h"

namespace engine {

// Software drawing straight into a window's surface, for displays without a GPU (Xvfb,
// remote X): frames are drawn by PixmanRenderer, and present() hands the display only the
// rectangles the last frame changed. A surface SDL replaced (resize, display change) is
// drawn whole on the next frame, never half-updated.
class SdlWindowSurfaceRenderer : public Renderer {
public:
    explicit SdlWindowSurfaceRenderer(SDL_Window* window);
    ~SdlWindowSurfaceRenderer() override;
    SdlWindowSurfaceRenderer(const SdlWindowSurfaceRenderer&) = delete;
    SdlWindowSurfaceRenderer& operator=(const SdlWindowSurfaceRenderer&) = delete;

    void render(const DrawList& list, Size designSize) override;
    void renderDamaged(const DrawList& list, Size designSize,
                       const std::vector<Rect>& damage) override;
    void present() override;
    void pictureLost() override { mPixman.pictureLost(); }

    PixmanRenderer& pixman() { return mPixman; }

private:
    // Points the drawing at the window's current surface; false when there is none.
    bool bind();

    SDL_Window* mWindow;
    PixmanRenderer mPixman;
    // For window surfaces that are not 32-bit XRGB/ARGB: frames go to a picture of our own,
    // copied into the window's surface on present.
    SDL_Surface* mShadow = nullptr;
    SDL_Surface* mBound = nullptr;
    std::vector<SDL_Rect> mPending;
};

}  // namespace engine
