/*
 * Each draw first calls bind(), which aims the Pixman renderer at the window's surface or at a
 * shadow picture, and then notes the changed rectangles in mPending. present() copies those
 * rectangles out of the shadow, if there is one, and has SDL show them. mBound remembers which
 * surface they belong to, so they are dropped once SDL returns a different one.
 */
#include "engine/backends/sdl/SdlWindowSurfaceRenderer.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

SdlWindowSurfaceRenderer::SdlWindowSurfaceRenderer(SDL_Window* window) : mWindow(window) {}

SdlWindowSurfaceRenderer::~SdlWindowSurfaceRenderer() {
    if (mShadow) SDL_FreeSurface(mShadow);
}

bool SdlWindowSurfaceRenderer::bind() {
    SDL_Surface* surface = mWindow ? SDL_GetWindowSurface(mWindow) : nullptr;
    if (!surface) {
        logOnce(std::string("SdlWindowSurfaceRenderer: no window surface: ") + SDL_GetError());
        mBound = nullptr;
        return false;
    }
    const uint32_t format = surface->format->format;
    // Pixman gets a plain pointer to 32-bit pixels, so the surface must have one of these layouts
    // and need no locking; a 16-bit RGB565 one, for instance, takes the shadow path.
    const bool direct = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
                        !SDL_MUSTLOCK(surface);
    if (direct) {
        // A null mShadow is how present() knows the frame is already in the window's surface.
        if (mShadow) {
            SDL_FreeSurface(mShadow);
            mShadow = nullptr;
        }
        mPixman.setTarget(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                          surface->pitch, false);
    } else {
        if (!mShadow || mShadow->w != surface->w || mShadow->h != surface->h) {
            if (mShadow) SDL_FreeSurface(mShadow);
            mShadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                     SDL_PIXELFORMAT_RGB888);
            if (!mShadow) return false;
        }
        mPixman.setTarget(static_cast<uint32_t*>(mShadow->pixels), mShadow->w, mShadow->h,
                          mShadow->pitch, false);
    }
    // Rectangles noted for another surface say nothing about what this one shows.
    if (surface != mBound) mPending.clear();
    mBound = surface;
    // The frame's rectangle in the window, the felt (clear colour) around it.
    if (mFrameRect.size.width > 0 && mFrameRect.size.height > 0) {
        mPixman.setViewport(PixelRect{
            int(std::lround(mFrameRect.origin.x)), int(std::lround(mFrameRect.origin.y)),
            int(std::lround(mFrameRect.size.width)), int(std::lround(mFrameRect.size.height))});
    } else {
        mPixman.setViewport(PixelRect{0, 0, surface->w, surface->h});
    }
    return true;
}

void SdlWindowSurfaceRenderer::render(const DrawList& list, Size designSize) {
    if (!bind()) return;
    mPixman.render(list, designSize);
    mPending.clear();
    for (const PixelRect& r : mPixman.changedRects()) mPending.push_back({r.x, r.y, r.w, r.h});
}

void SdlWindowSurfaceRenderer::renderDamaged(const DrawList& list, Size designSize,
                                             const std::vector<Rect>& damage) {
    if (!bind()) return;
    mPixman.renderDamaged(list, designSize, damage);
    // Appended, not replaced: after several damaged draws, one present() still has to show the
    // rectangles of each.
    for (const PixelRect& r : mPixman.changedRects()) mPending.push_back({r.x, r.y, r.w, r.h});
}

void SdlWindowSurfaceRenderer::present() {
    if (mPending.empty() || !mBound) return;
    if (SDL_GetWindowSurface(mWindow) != mBound) {
        mPending.clear();  // replaced since drawn: the next frame draws the new one whole
        return;
    }
    if (mShadow) {
        // Each r is a copy because SDL_BlitSurface writes the clipped result into its destination
        // rectangle, while mPending is still needed below.
        for (SDL_Rect r : mPending) SDL_BlitSurface(mShadow, &r, mBound, &r);
    }
    SDL_UpdateWindowSurfaceRects(mWindow, mPending.data(), int(mPending.size()));
    mPending.clear();
}

}  // namespace engine
