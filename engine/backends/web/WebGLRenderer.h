#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Backends.h"
#include "engine/DrawList.h"

namespace engine {

// Draws a frame's quads with WebGL 1 (OpenGL ES 2 through emscripten) into the current
// context's drawing buffer: one shader (position, uv, colour), consecutive quads of one
// texture and one blending batched into one draw call, normal blending or additive light.
// Textures are uploaded once, keyed by the engine texture's id, and released when not drawn
// for kEvictAfterFrames frames. On a drawing buffer that is preserved between frames, a
// damaged frame is drawn again only inside its rectangles (scissored), which is what keeps a
// software rasteriser cheap when a few small things move.
class WebGLRenderer : public Renderer {
public:
    static constexpr uint64_t kEvictAfterFrames = 300;

    // What a context for this renderer asks for: WebGL 1, opaque, no depth, stencil or
    // antialiasing; `preserveBuffer` keeps the drawing buffer between frames.
    static EmscriptenWebGLContextAttributes contextAttributes(bool preserveBuffer);

    // Needs a current WebGL context. valid() says whether the shader could be built.
    // `bufferPreserved`: the context keeps its drawing buffer between frames
    // (preserveDrawingBuffer), so damaged frames may redraw only their rectangles.
    explicit WebGLRenderer(bool bufferPreserved);
    ~WebGLRenderer() override;
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    bool valid() const { return mProgram != 0; }
    // The drawing buffer's size in device pixels (the canvas's CSS size x the pixel ratio).
    void setFramePixels(int width, int height);
    void render(const DrawList& list, Size designSize) override;
    void renderDamaged(const DrawList& list, Size designSize,
                       const std::vector<Rect>& damage) override;

    // Shows only `window` of the design area (design units) across the whole drawing
    // buffer: a small canvas over part of the frame. Such a renderer draws whole frames.
    void setWindow(const Rect& window) {
        mWindow = window;
        mWindowed = true;
    }

    size_t uploadedTextureCount() const { return mTextures.size(); }
    uint64_t drawCallsLastFrame() const { return mDrawCalls; }
    // Frames that drew into the canvas (each one is composited by the browser).
    uint64_t framesRendered() const { return mFrame; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Uploaded {
        unsigned id = 0;
        uint64_t lastFrame = 0;
    };
    bool begin(Size designSize);
    // Draws the quads whose bounds meet `clip` (design units; every quad without one).
    void drawQuads(const DrawList& list, const Rect* clip);
    unsigned textureFor(const Texture& texture);
    void flush(unsigned texture, bool additive);
    void evictUnused();

    bool mBufferPreserved = false;
    unsigned mProgram = 0;
    unsigned mBuffer = 0;
    int mDesignUniform = -1;
    int mOriginUniform = -1;
    Rect mWindow;
    bool mWindowed = false;
    int mWidth = 0;
    int mHeight = 0;
    uint64_t mFrame = 0;
    uint64_t mDrawCalls = 0;
    std::vector<Vertex> mVertices;
    std::unordered_map<uint64_t, Uploaded> mTextures;
};

}  // namespace engine
