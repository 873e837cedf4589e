/*
 * Chooses the window's opening size and place, then tracks what to store for the next start.
 * planWindow reads the two keys that Keeper::save writes. In between, note has to be called on
 * window changes so that mNormal and mMaximized stay current, and toggleFullscreen uses mMaximized
 * to restore the state.
 */
#include "hosts/desktop/WindowPlacement.h"

#include <cmath>
#include <vector>

#include "engine/Settings.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "hosts/desktop/Options.h"

namespace placement {

WindowPlan planWindow(const Options& options, engine::SettingsStore& settings,
                      engine::Size phoneFrame) {
    WindowPlan plan;
    const std::vector<engine::Rect> displays = engine::SdlWindow::usableDisplayBounds();
    if (options.size) {
        plan.points = *options.size;
        return plan;
    }
    if (auto stored = fit::Placement::parse(settings.getStringForKey(kKeyWindow))) {
        for (const engine::Rect& usable : displays) {
            // Displays are tried in order; a placement that shows on none of them falls through to
            // a fresh size.
            if (!stored->showsOn(usable)) continue;
            plan.points = engine::Size(float(stored->w), float(stored->h));
            plan.position = SDL_Point{stored->x, stored->y};
            plan.remembered = true;
            plan.maximized = settings.getBoolForKey(kKeyMaximized, false);
            return plan;
        }
    }
    const int scale = engine::SdlWindow::desktopScale();
    const engine::Size wanted(std::round(phoneFrame.width * float(scale)),
                              std::round(phoneFrame.height * float(scale)));
    // With no display listed the usable size is zero, and firstWindowSize then returns the wanted
    // size unchanged.
    plan.points =
        fit::firstWindowSize(wanted, displays.empty() ? engine::Size{} : displays.front().size);
    return plan;
}

void Keeper::note(const engine::SdlWindow& window) {
    if (window.isFullscreen() || window.isMinimized()) return;
    // On the way from full screen back to maximised the window passes through the
    // screen's size unmaximised: that is no normal window of the player's.
    if (mRemaximizing && !window.isMaximized()) return;
    mRemaximizing = false;
    mMaximized = window.isMaximized();
    // mNormal keeps the last unmaximised place, so the maximised size is never stored as the
    // normal one.
    if (mMaximized) return;
    const SDL_Point at = window.framePosition();
    const engine::Size size = window.pointSize();
    mNormal = fit::Placement{at.x, at.y, int(size.width), int(size.height)};
}

void Keeper::toggleFullscreen(engine::SdlWindow& window) {
    if (!window.isFullscreen()) {
        // Noted before the switch, because note ignores a full-screen window.
        note(window);
        window.setFullscreen(true);
        return;
    }
    window.setFullscreen(false);
    // Leaving full screen gives back a normal window; one that was maximised is again.
    if (mMaximized) {
        mRemaximizing = true;
        window.maximize();
    }
}

void Keeper::save(engine::SettingsStore& settings) const {
    // If no normal window was ever noted, the stored values are left as they are.
    if (!mNormal) return;
    settings.setStringForKey(kKeyWindow, mNormal->text());
    settings.setBoolForKey(kKeyMaximized, mMaximized);
}

}  // namespace placement
