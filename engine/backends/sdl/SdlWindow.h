#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Needs SDL's video subsystem. A resizable window of `width` x `height` points, centred
    // on the first display unless `position` says where. nullptr (with `error` set) when no
    // window can be opened.
    // `maximized`: the window opens maximised (its normal size and place still the ones
    // given, for when the player restores it).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           std::string& error,
                                           std::optional<SDL_Point> position = std::nullopt,
                                           bool maximized = false);
    // The usable area (without panels and docks) of every display, in desktop points.
    static std::vector<Rect> usableDisplayBounds();
    // How many pixels a point of the desktop has for the first window: the desktop's own
    // integer scale on X11 (GDK_SCALE), 1 elsewhere (Wayland scales for SDL).
    static int desktopScale();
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
    bool isMaximized() const { return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MAXIMIZED; }
    SDL_Point position() const {
        SDL_Point p{};
        SDL_GetWindowPosition(mWindow, &p.x, &p.y);
        return p;
    }
    // The top-left corner of the window manager's frame around the window (the window's
    // own without one): what a window manager places a new window by.
    SDL_Point framePosition() const;
    void maximize() { SDL_MaximizeWindow(mWindow); }
    // The title bar's and the task bar's picture of the window, from a PNG file. False
    // (with `error` set) when the file cannot be read.
    bool setIcon(const std::string& pngPath, std::string& error);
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
