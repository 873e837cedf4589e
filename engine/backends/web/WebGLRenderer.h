#pragma once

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
// for kEvictAfterFrames frames.
class WebGLRenderer : public Renderer {
public:
    static constexpr uint64_t kEvictAfterFrames = 300;

    // Needs a current WebGL context. valid() says whether the shader could be built.
    WebGLRenderer();
    ~WebGLRenderer() override;
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    bool valid() const { return mProgram != 0; }
    // The drawing buffer's size in device pixels (the canvas's CSS size x the pixel ratio).
    void setFramePixels(int width, int height);
    void render(const DrawList& list, Size designSize) override;

    size_t uploadedTextureCount() const { return mTextures.size(); }
    uint64_t drawCallsLastFrame() const { return mDrawCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Uploaded {
        unsigned id = 0;
        uint64_t lastFrame = 0;
    };
    unsigned textureFor(const Texture& texture);
    void flush(unsigned texture, bool additive);
    void evictUnused();

    unsigned mProgram = 0;
    unsigned mBuffer = 0;
    int mDesignUniform = -1;
    int mWidth = 0;
    int mHeight = 0;
    uint64_t mFrame = 0;
    uint64_t mDrawCalls = 0;
    std::vector<Vertex> mVertices;
    std::unordered_map<uint64_t, Uploaded> mTextures;
};

}  // namespace engine
