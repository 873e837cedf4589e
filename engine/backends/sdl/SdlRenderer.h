#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Backends.h"
#include "engine/DrawList.h"

namespace engine {

// Draws a frame's quads as textured triangles with SDL_RenderGeometry, so every quad keeps
// its full affine transform (rotation inside a non-uniformly scaled parent included). Works
// on a window's renderer (drawn at the drawable's pixel size, so HiDPI screens get their full
// resolution) and on a software renderer over a surface (screenshots, no display needed).
class SdlRenderer : public Renderer {
public:
    // Draws through `renderer`, which the caller keeps alive longer than this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer drawing into `surface` (kept alive by the caller); nullptr when SDL
    // refuses.
    static std::unique_ptr<SdlRenderer> createForSurface(SDL_Surface* surface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, Size designSize) override;
    // Shows the frame drawn since the last present, if any (a window's renderer).
    void present() override;

    void setClearColor(Color4B color) { mClear = color; }
    SDL_Renderer* getSdlRenderer() const { return mRenderer; }
    // Forgets every uploaded texture (after the GPU lost them, or to free memory).
    void dropTextures();
    size_t getUploadedTextureCount() const { return mTextures.size(); }
    // Pictures kept ready-scaled for the software renderer (see scaledCopy()).
    size_t getScaledCopyCount() const;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
        bool opaque = false;  // every pixel fully opaque
    };
    const Uploaded* upload(const Texture& texture);
    void flushBatch(SDL_Texture* texture, bool additive);
    bool copyAxisAligned(const DrawQuad& quad, const Uploaded& texture, float sx, float sy,
                         float top);
    void evictUnused();
    // The surround's strips beside the frame, on an output of outW x outH pixels.
    void drawSurround(int outW, int outH);
    SDL_Texture* scaledCopy(uint64_t id, const Uploaded& texture, const SDL_Rect& src, int w,
                            int h);

    // A part of a texture at one drawn size: seen in consecutive frames, it is scaled once
    // into a texture of its own and then blitted 1:1.
    using ScaledKey = std::tuple<uint64_t, int, int, int, int, int, int>;
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null until seen twice in a row
        uint64_t lastFrame = 0;
    };
    std::map<ScaledKey, Scaled> mScaled;
    size_t mScaledPixels = 0;
    bool mSoftware = false;

    SDL_Renderer* mRenderer = nullptr;
    bool mOwnsRenderer = false;
    Color4B mClear{0, 0, 0, 255};
    SDL_Texture* mSurroundTexture = nullptr;
    uint64_t mSurroundTextureSerial = 0;
    SDL_Rect mViewport{};  // the frame's rectangle, when one is set
    std::unordered_map<uint64_t, Uploaded> mTextures;
    uint64_t mFrame = 0;
    bool mDrawn = false;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace engine
