#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Backends.h"
#include "engine/DrawList.h"
#include "engine/backends/pixman/QuadSpans.h"

union pixman_image;

namespace engine {

// A rectangle of whole pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// Draws frames in software into a 32-bit picture (0xAARRGGBB words, as X11 and SDL window
// surfaces hold them) with pixman, which composites affine-transformed pictures with
// bilinear filtering at memory speed. Upright quads of their picture's size are plain
// copies (opaque ones without blending); upright quads of another size are scaled once and
// then copied; every other quad goes through its full affine transform, sampled at the
// nearest texel. A damaged frame is
// drawn only inside its rectangles: each pixel's value depends on the quads over it alone,
// never on the rectangle being drawn, so a damaged frame equals a full one pixel for pixel.
class PixmanRenderer : public Renderer {
public:
    PixmanRenderer();
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;

    // The picture frames are drawn into, kept alive by the caller. With `alpha` false the
    // top byte is ignored (a window). Another buffer or size makes the next frame whole.
    void setTarget(uint32_t* pixels, int width, int height, int strideBytes, bool alpha);
    // Draws into a width x height picture of its own (opaque, for screenshots and tools).
    void allocateTarget(int width, int height);
    const uint32_t* pixels() const { return mPixels; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int strideBytes() const { return mStride; }
    // Where the design area goes on the target (default: all of it); the rest is cleared.
    void setViewport(PixelRect viewport);
    void setClearColor(Color4B color) { mClear = color; }

    // Full frames draw the area around the viewport only after a new target, viewport or
    // this call: it does not change otherwise.
    void pictureLost() override { mNewTarget = true; }
    void render(const DrawList& list, Size designSize) override;
    void renderDamaged(const DrawList& list, Size designSize,
                       const std::vector<Rect>& damage) override;

    // Rectangles of the target the last render changed: after a full frame the viewport, or
    // the whole target when the area around it was drawn too.
    const std::vector<PixelRect>& changedRects() const { return mChanged; }
    size_t changedPixels() const;
    // Forgets the pictures the frames drew (they are rebuilt from the engine's pixels).
    void dropTextures();
    size_t getTextureCount() const { return mTextures.size(); }
    size_t getScaledCopyCount() const { return mScaled.size(); }
    // Bytes held by the scaled copies; past the budget the least recently drawn ones go
    // (never those the last frame drew). By default the budget is one and a half frames of
    // the viewport, at least 8 MB.
    size_t getScaledCopyBytes() const { return mScaledBytes; }
    size_t getScaledCopyBudget() const;
    void setScaledCopyBudget(size_t bytes) { mScaledBudget = bytes; }

private:
    struct Picture {
        pixman_image* image = nullptr;
        uint64_t lastFrame = 0;
        uint64_t lastListed = 0;  // its texture was in the draw list
        bool opaque = false;
        bool reused = false;                 // copies: drawn in more than one frame
        std::weak_ptr<const Texture> owner;  // pictures: the texture whose pixels these are
        size_t bytes = 0;                    // copies: their pixels
    };
    // A part of a texture (id, x, y, w, h) scaled to one drawn size (w, h).
    using CopyKey = std::tuple<uint64_t, int, int, int, int, int, int>;

    void boxQuads(const DrawList& list);
    void drawList(const DrawList& list, const PixelRect& clip);
    void drawQuad(const DrawQuad& quad, const PixelRect& clip);
    bool coversOpaquely(const DrawQuad& quad, const PixelRect& area) const;
    const Picture* picture(const Texture& texture);
    pixman_image* copyOf(const CopyKey& key, pixman_image* source, bool* fresh);
    pixman_image* alphaMask(uint8_t alpha);
    spans::Pixels targetPixels() const;
    static spans::ConstPixels pixelsOf(pixman_image* image);
    static spans::Blend blendOf(const DrawQuad& quad, bool small);
    static void scaleOnTheWay(pixman_image* source, int sw, int sh, int w, int h);
    bool drawnLately(const CopyKey& key);
    void markListed(const DrawList& list);
    void dropCopy(std::map<CopyKey, Picture>::iterator it);
    void releasePixels(const Texture& texture);
    void returnReleasedMemory();
    void clear(const PixelRect& area);
    void paintSurround(const PixelRect& area);
    void evictUnused();
    PixelRect pixelBox(const Rect& design, int margin) const;

    pixman_image* mTarget = nullptr;
    pixman_image* mSurroundImage = nullptr;  // over mSurround's pixels
    uint64_t mSurroundImageSerial = 0;
    std::vector<uint32_t> mOwnPixels;
    uint32_t* mPixels = nullptr;
    int mWidth = 0, mHeight = 0, mStride = 0;
    bool mNewTarget = true;
    PixelRect mViewport;
    bool mViewportSet = false;
    Color4B mClear{0, 0, 0, 255};
    // Design units to target pixels for the frame being drawn.
    float mScaleX = 1, mScaleY = 1, mTop = 0;

    std::unordered_map<uint64_t, Picture> mTextures;
    std::map<CopyKey, Picture> mScaled;
    std::map<CopyKey, uint64_t> mSeen;  // sizes drawn without a copy, and when
    std::unordered_map<uint8_t, pixman_image*> mMasks;
    std::vector<PixelRect> mChanged;
    std::vector<PixelRect> mBoxes;  // each quad's pixels this frame (with a margin)
    uint64_t mFrame = 0;
    size_t mReleasedBytes = 0;   // freed since memory was last given back
    uint64_t mTrimmedFrame = 0;  // when memory was last given back
    size_t mScaledBytes = 0;
    size_t mScaledBudget = 0;  // 0: from the viewport
};

}  // namespace engine
