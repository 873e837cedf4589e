#include "hosts/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fit {

engine::Rect frameInWindow(engine::Size window, float minShape, float maxShape) {
    if (window.width <= 0 || window.height <= 0) return {};
    const float shape = std::clamp(window.height / window.width, minShape, maxShape);
    float w = window.width, h = window.height;
    if (h / w > shape) {
        h = std::round(w * shape);  // too tall: felt above and below
    } else if (h / w < shape) {
        w = std::round(h / shape);  // too wide: felt left and right
    }
    w = std::max(1.0f, w);
    h = std::max(1.0f, h);
    return engine::Rect(std::floor((window.width - w) / 2), std::floor((window.height - h) / 2), w,
                        h);
}

FramePoint windowToFrame(const engine::Rect& frame, engine::Vec2 point, engine::Size frameSize) {
    if (frame.size.width <= 0 || frame.size.height <= 0) return {};
    FramePoint out;
    out.inside = point.x >= frame.getMinX() && point.x < frame.getMaxX() &&
                 point.y >= frame.getMinY() && point.y < frame.getMaxY();
    out.at = engine::Vec2((point.x - frame.origin.x) * frameSize.width / frame.size.width,
                          (point.y - frame.origin.y) * frameSize.height / frame.size.height);
    return out;
}

engine::Size firstWindowSize(engine::Size wanted, engine::Size usable) {
    if (usable.width <= 0 || usable.height <= 0) return wanted;
    const float scale =
        std::min({1.0f, usable.height * 0.9f / wanted.height, usable.width * 0.9f / wanted.width});
    return engine::Size(std::round(wanted.width * scale), std::round(wanted.height * scale));
}

std::string Placement::text() const {
    char out[64];
    std::snprintf(out, sizeof out, "%d,%d,%d,%d", x, y, w, h);
    return out;
}

std::optional<Placement> Placement::parse(const std::string& text) {
    Placement p;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &p.x, &p.y, &p.w, &p.h, &tail) != 4) {
        return std::nullopt;
    }
    if (p.w < 1 || p.h < 1 || p.w > 16384 || p.h > 16384) return std::nullopt;
    return p;
}

bool Placement::showsOn(const engine::Rect& usable) const {
    // The stored numbers are outside input: sums in double, which no int can overflow.
    if (w < 1 || h < 1 || usable.size.width <= 0 || usable.size.height <= 0) return false;
    // No larger than the display, or its buttons would be cut off.
    if (double(w) > usable.size.width || double(h) > usable.size.height) return false;
    // Most of it on the display (three quarters of each side), title bar below the top edge,
    // so that a display that is gone or smaller now does not leave a sliver to find.
    const double left = std::max(double(x), double(usable.getMinX()));
    const double right = std::min(double(x) + double(w), double(usable.getMaxX()));
    const double top = std::max(double(y), double(usable.getMinY()));
    const double bottom = std::min(double(y) + double(h), double(usable.getMaxY()));
    return right - left >= 0.75 * w && bottom - top >= 0.75 * h &&
           double(y) >= double(usable.getMinY()) - 8;
}

}  // namespace fit
