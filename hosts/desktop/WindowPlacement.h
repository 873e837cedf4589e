#pragma once

#include <SDL.h>

#include <optional>

#include "engine/Math.h"
#include "hosts/desktop/WindowFit.h"

namespace engine {
class SdlWindow;
class SettingsStore;
}  // namespace engine
struct Options;

// Where the window opens, and what of it the next start gets back: its place and size as a
// normal window and whether it was maximised (full screen is left at every start). The
// place kept is the window frame's top-left corner, which is what a window manager places
// a new window by: kept as the client area's corner, the window would move down by the
// title bar's height at every start.
namespace placement {

// The normal window's place and size, "x,y,w,h" (fit::Placement), and the maximised flag.
inline constexpr const char* kKeyWindow = "kKeyDesktopWindow";
inline constexpr const char* kKeyMaximized = "kKeyDesktopWindowMaximized";

struct WindowPlan {
    engine::Size points;
    std::optional<SDL_Point> position;  // the frame's top-left; none: centred
    bool remembered = false;            // restored from the store
    bool maximized = false;
};

// The first window: --size as asked (nothing restored), else what the store keeps while
// it shows on a display, else the phone's shape fitted to the first display.
WindowPlan planWindow(const Options& options, engine::SettingsStore& settings,
                      engine::Size phoneFrame);

// Follows the window through moves, resizes, maximising and full screen.
class Keeper {
public:
    explicit Keeper(bool maximized) : mMaximized(maximized) {}
    // After every move, resize or change of state: the normal window's place and size,
    // and whether it is maximised (neither changes while full screen or minimised).
    void note(const engine::SdlWindow& window);
    // F11: full screen, or back to the window it was, maximised again if it was.
    void toggleFullscreen(engine::SdlWindow& window);
    void save(engine::SettingsStore& settings) const;

    const std::optional<fit::Placement>& normal() const { return mNormal; }
    bool maximized() const { return mMaximized; }

private:
    std::optional<fit::Placement> mNormal;
    bool mMaximized = false;
    bool mRemaximizing = false;  // left full screen, not maximised again yet
};

}  // namespace placement
