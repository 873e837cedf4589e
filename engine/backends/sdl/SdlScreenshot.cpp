/*
 * Draws without a display through PixmanRenderer: one function hands out a renderer with a target
 * of its own, the other draws a single list and passes the pixels to writePng.
 */
#include "engine/backends/sdl/SdlScreenshot.h"

#include "engine/backends/pixman/PixmanRenderer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto renderer = std::make_unique<PixmanRenderer>();
    renderer->allocateTarget(width, height);
    return renderer;
}

bool saveScreenshot(const DrawList& list, Size designSize, int width, int height,
                    const std::string& pngPath, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the frame has no size";
        return false;
    }
    PixmanRenderer renderer;
    renderer.allocateTarget(width, height);
    // Null pixels after allocateTarget end the call before anything is drawn or written.
    if (!renderer.pixels()) {
        error = "no picture of that size";
        return false;
    }
    renderer.render(list, designSize);
    // The renderer's own stride goes along, so rows need not be exactly width * 4 bytes.
    return writePng(pngPath, renderer.pixels(), width, height, renderer.strideBytes(), error);
}

}  // namespace engine
