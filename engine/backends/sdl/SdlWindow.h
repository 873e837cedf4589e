#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

// The desktop window and its renderer. HiDPI-aware: the window has the requested size in
// screen points and its drawable may have more pixels, which the renderer uses.
class SdlWindow {
public:
    // Starts SDL's video subsystem on a real display: an X11 or Wayland session, or the
    // driver SDL_VIDEODRIVER names. False (with `error` set to one line) where there is
    // none, rather than letting SDL fall back to drawing off screen, unseen.
    static bool startVideo(std::string& error);
    // Needs SDL's video subsystem. nullptr (with `error` set) when no window can be opened.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* renderer() const { return mRenderer; }
    uint32_t id() const { return SDL_GetWindowID(mWindow); }
    // Size in points (what mouse coordinates use) and in pixels (what the renderer fills).
    Size pointSize() const;
    Size pixelSize() const;
    bool isMinimized() const { return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED; }
    // Fullscreen at the desktop's own resolution, or back to the window it was.
    bool isFullscreen() const {
        return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    void setFullscreen(bool on) {
        SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void present() { SDL_RenderPresent(mRenderer); }

private:
    SdlWindow() = default;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

}  // namespace engine
