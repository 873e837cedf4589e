#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Backends.h"
#include "engine/FrameDamage.h"
#include "engine/backends/web/WebGLRenderer.h"

namespace engine {

// Draws a frame as the page's compositor likes it: the table in the page's big canvas,
// redrawn (damaged rectangles only) when the table itself changes, and what floats over it
// (decorations, the cards under the finger) in small canvases laid over the big one, each
// the size of what it covers. A browser composites again only what changed, so a resting
// table with a twinkling star costs the star's few pixels, not a copy of the whole canvas.
//
// Each small canvas is opaque and shows everything inside its rectangle (table and floating
// quads, in drawing order), so the big canvas under it may be out of date there; the big
// canvas never holds a floating quad, so a small canvas that moves on leaves the table
// correct behind it.
class LayeredRenderer : public Renderer {
public:
    // `layers` false draws everything in the big canvas (for comparing the two). A screen
    // starts in the big canvas alone; small canvases (and their WebGL contexts, which cost
    // tens of milliseconds each to make on a software rasteriser) come only once little of
    // the frame keeps floating. Made with the big canvas's context current.
    LayeredRenderer(std::unique_ptr<WebGLRenderer> table, bool layers);
    ~LayeredRenderer() override;
    LayeredRenderer(const LayeredRenderer&) = delete;
    LayeredRenderer& operator=(const LayeredRenderer&) = delete;

    void render(const DrawList& list, Size designSize) override;
    void renderDamaged(const DrawList& list, Size designSize,
                       const std::vector<Rect>& damage) override;

    WebGLRenderer& table() { return *mTable; }
    void setFramePixels(int width, int height, double cssPerPixel);
    // Small canvases shown now, and drawn since the start.
    size_t layersShown() const { return mShown; }
    uint64_t layerDraws() const { return mLayerDraws; }
    // Frames that changed the big canvas.
    uint64_t tableFrames() const { return mTable->framesRendered(); }

    // At most this many small canvases; the closest are merged beyond it.
    static constexpr size_t kMaxLayers = 8;
    // When more than this share of the frame is drawn again in small canvases a frame (on
    // average), everything goes to the big canvas; below the second, back to small ones.
    static constexpr float kLeaveShare = 0.10f;
    static constexpr float kEnterShare = 0.05f;
    // Whether what floats is in small canvases now (false: all in the big one).
    bool layered() const { return mLayersOn && mLayered; }

private:
    struct Layer {
        int x = 0, y = 0, width = 0, height = 0;  // frame pixels, origin bottom left
        uint64_t signature = 0;                   // of the floating quads inside
        bool shown = false;
        // Each small canvas has a WebGL context of its own (textures are uploaded to it
        // as it first draws them).
        EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
        std::unique_ptr<WebGLRenderer> renderer;
    };
    bool makeContext(Layer& layer, int index);
    bool drawLayer(Layer& layer, int index, const DrawList& list, Size designSize,
                   const Rect& region);
    void draw(const DrawList& list, Size designSize, bool full, const std::vector<Rect>& damage);
    void updateLayers(const DrawList& list, const std::vector<Rect>& boxes, Size designSize,
                      bool tableFull);
    void hideLayers(size_t from);

    std::unique_ptr<WebGLRenderer> mTable;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE mContext = 0;
    bool mLayersOn = true;
    bool mFullNext = false;     // the next frame is drawn whole
    bool mLayered = false;      // what floats is in small canvases now
    float mRedrawnShare = 0;    // of the frame drawn again in small canvases, last frame
    float mRedrawnAverage = 1;  // its running average (a new screen proves itself first)
    int mWidth = 0;
    int mHeight = 0;
    double mCssPerPixel = 1;
    DrawList mTableList;
    FrameDamage mTableDamage;
    std::vector<Layer> mLayers;
    size_t mShown = 0;
    uint64_t mLayerDraws = 0;
};

}  // namespace engine
