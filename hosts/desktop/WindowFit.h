#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"

// Where the game's frame goes in a window of any shape, and the window's first size. The
// game's layout handles a phone's proportions, height / width from 1.6 to 2.2; a window of
// another shape shows the frame centred at the nearest of those, the felt around it.
namespace fit {

constexpr float kMinShape = 1.6f;
constexpr float kMaxShape = 2.2f;

// The frame's rectangle in a window of `window` pixels (origin top left): the whole window
// when its height / width lies in [minShape, maxShape], else the largest rectangle of the
// nearest shape in that range, centred. Whole pixels.
engine::Rect frameInWindow(engine::Size window, float minShape = kMinShape,
                           float maxShape = kMaxShape);

// A point of the window (pixels, origin top left) as a point of the frame, scaled to a
// frame of `frameSize`, and whether it lies inside the frame.
struct FramePoint {
    engine::Vec2 at;
    bool inside = false;
};
FramePoint windowToFrame(const engine::Rect& frame, engine::Vec2 point, engine::Size frameSize);

// The first window: `wanted` (points) where it fits, else shrunk to its shape at 90 % of
// the display's usable height (and width).
engine::Size firstWindowSize(engine::Size wanted, engine::Size usable);

// A window's place and size on the desktop, as the settings store keeps it ("x,y,w,h").
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    std::string text() const;
    static std::optional<Placement> parse(const std::string& text);
    // Whether it may open there again on a display of `usable` bounds: no larger than the
    // display and mostly on it.
    bool showsOn(const engine::Rect& usable) const;
};

}  // namespace fit
