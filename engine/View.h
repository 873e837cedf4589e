#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

enum class ResolutionPolicy {
    ExactFit,  // the design area is stretched over the whole frame on both axes
};

// The drawing surface as the game sees it: a named frame in pixels and a design area mapped
// onto it. The host creates the real window or offscreen surface to match.
class View {
public:
    View(std::string name, Size frameSize) : mName(std::move(name)), mFrameSize(frameSize) {}

    const std::string& getName() const { return mName; }
    void setFrameSize(Size pixels) { mFrameSize = pixels; }
    Size getFrameSize() const { return mFrameSize; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
        mDesign = Size(w, h);
        mPolicy = policy;
    }
    Size getDesignResolutionSize() const { return mDesign; }
    bool hasDesignResolution() const { return mDesign.width > 0 && mDesign.height > 0; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }

    // Window pixels (origin top left, y down) to design units (origin bottom left, y up).
    Vec2 windowToDesign(Vec2 pixel) const {
        return {pixel.x * mDesign.width / mFrameSize.width,
                mDesign.height - pixel.y * mDesign.height / mFrameSize.height};
    }
    Vec2 designToWindow(Vec2 design) const {
        return {design.x * mFrameSize.width / mDesign.width,
                (mDesign.height - design.y) * mFrameSize.height / mDesign.height};
    }

private:
    std::string mName;
    Size mFrameSize;
    Size mDesign;  // none until the program hands one (Director::setDesignSize)
    ResolutionPolicy mPolicy = ResolutionPolicy::ExactFit;
};

}  // namespace engine
