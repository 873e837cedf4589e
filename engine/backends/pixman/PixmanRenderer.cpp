#include "engine/backends/pixman/PixmanRenderer.h"

#include <pixman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/FrameDamage.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// A picture not drawn for this many frames is released; the engine keeps its pixels, so
// one that shows again is simply converted again.
constexpr uint64_t kEvictAfterFrames = 300;
// A picture read from a file and not drawn from its own pixels for this many frames gives
// its pixels back.
constexpr uint64_t kReleasePixelsAfterFrames = 120;
// A copy or picture whose texture was not in the draw list for this many frames (its scene
// has gone) is released.
constexpr uint64_t kEvictUnlistedAfterFrames = 30;
// A scaled size is copied when drawn again within this many frames; before, it is scaled
// on the way.
constexpr uint64_t kCopyWhenDrawnAgainWithinFrames = 30;
// Scaled copies used in one frame only (a card growing as it lands) go after this many
// frames.
constexpr uint64_t kEvictOneOffAfterFrames = 2;
// Extra pixels around every quad's box when finding the quads over a rectangle: edges
// snapped to whole pixels and filtering reach past the exact outline.
constexpr int kMargin = 2;
// Extra pixels around every damaged rectangle: a quad colours only pixels whose centre (or
// snapped edge) lies inside its footprint, so whole pixels around it are enough; one more
// for rounding.
constexpr int kDamageMargin = 1;
// Turned pictures from this size on are tinted channel by channel (as cards always were);
// smaller ones (particles) as light over their darkened coverage.
constexpr int kTintCopyFromPixels = 64 * 64;

uint32_t packTint(Color4B c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
constexpr uint32_t kWhite = 0xffffff;

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool upright(const DrawQuad& quad) {
    constexpr float kEps = 1e-3f;
    const Vec2* c = quad.corners;
    return std::fabs(c[0].y - c[1].y) <= kEps && std::fabs(c[2].y - c[3].y) <= kEps &&
           std::fabs(c[0].x - c[3].x) <= kEps && std::fabs(c[1].x - c[2].x) <= kEps;
}

// The whole texels a quad's source rectangle touches.
struct Texels {
    int u0, v0, w, h;
};
Texels texelsOf(const DrawQuad& quad, const Texture& texture, bool round) {
    const Rect& uv = quad.uv;
    int u0, u1, v0, v1;
    if (round) {
        u0 = int(std::lround(uv.getMinX()));
        u1 = int(std::lround(uv.getMaxX()));
        v0 = int(std::lround(uv.getMinY()));
        v1 = int(std::lround(uv.getMaxY()));
    } else {
        u0 = int(std::floor(uv.getMinX()));
        u1 = int(std::ceil(uv.getMaxX()));
        v0 = int(std::floor(uv.getMinY()));
        v1 = int(std::ceil(uv.getMaxY()));
    }
    u0 = std::clamp(u0, 0, texture.getPixelsWide());
    u1 = std::clamp(u1, 0, texture.getPixelsWide());
    v0 = std::clamp(v0, 0, texture.getPixelsHigh());
    v1 = std::clamp(v1, 0, texture.getPixelsHigh());
    return {u0, v0, u1 - u0, v1 - v0};
}

// A view of part of a picture, sharing its pixels.
pixman_image_t* viewOf(pixman_image_t* image, const Texels& t) {
    uint32_t* data = pixman_image_get_data(image);
    const int stride = pixman_image_get_stride(image);
    return pixman_image_create_bits(
        PIXMAN_a8r8g8b8, t.w, t.h, data + size_t(t.v0) * size_t(stride / 4) + size_t(t.u0), stride);
}

}  // namespace

PixmanRenderer::PixmanRenderer() = default;

PixmanRenderer::~PixmanRenderer() {
    dropTextures();
    for (auto& [alpha, mask] : mMasks) pixman_image_unref(mask);
    if (mSurroundImage) pixman_image_unref(mSurroundImage);
    if (mTarget) pixman_image_unref(mTarget);
}

void PixmanRenderer::dropTextures() {
    for (auto& [id, entry] : mTextures) pixman_image_unref(entry.image);
    mTextures.clear();
    for (auto& [key, entry] : mScaled) pixman_image_unref(entry.image);
    mScaled.clear();
    mScaledBytes = 0;
    mSeen.clear();
}

void PixmanRenderer::setTarget(uint32_t* pixels, int width, int height, int strideBytes,
                               bool alpha) {
    const pixman_format_code_t format = alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    if (mTarget && pixels == mPixels && width == mWidth && height == mHeight &&
        strideBytes == mStride && pixman_image_get_format(mTarget) == format) {
        return;
    }
    if (mTarget) pixman_image_unref(mTarget);
    mTarget = nullptr;
    mPixels = pixels;
    mWidth = width;
    mHeight = height;
    mStride = strideBytes;
    mNewTarget = true;
    if (pixels && width > 0 && height > 0) {
        mTarget = pixman_image_create_bits(format, width, height, pixels, strideBytes);
    }
}

void PixmanRenderer::allocateTarget(int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    setTarget(pixels.data(), width, height, width * 4, true);
    mOwnPixels.swap(pixels);
}

void PixmanRenderer::setViewport(PixelRect viewport) {
    if (mViewportSet && viewport == mViewport) return;
    mViewport = viewport;
    mViewportSet = true;
    mNewTarget = true;
}

size_t PixmanRenderer::changedPixels() const {
    size_t n = 0;
    for (const PixelRect& r : mChanged) n += size_t(r.w) * size_t(r.h);
    return n;
}

const PixmanRenderer::Picture* PixmanRenderer::picture(const Texture& texture) {
    // The texture's own pixels, converted in place once: no second copy of any picture. They
    // may have been released and read again since (by this renderer or another one), so the
    // wrapper is checked against them on every use.
    const uint32_t* pixels = texture.premultipliedArgb();
    auto found = mTextures.find(texture.getId());
    if (found != mTextures.end()) {
        if (pixels && pixman_image_get_data(found->second.image) == pixels) {
            found->second.lastFrame = mFrame;
            return &found->second;
        }
        pixman_image_unref(found->second.image);
        mTextures.erase(found);
    }
    if (!pixels) return nullptr;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    pixman_image_t* wrapped =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(pixels), w * 4);
    if (!wrapped) {
        logOnce("PixmanRenderer: cannot draw " + texture.getSource());
        return nullptr;
    }
    Picture entry{wrapped, mFrame, mFrame, texture.isOpaque(), false, texture.weak_from_this()};
    return &(mTextures[texture.getId()] = std::move(entry));
}

void PixmanRenderer::scaleOnTheWay(pixman_image_t* source, int sw, int sh, int w, int h) {
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(sw) / double(w)),
                                pixman_double_to_fixed(double(sh) / double(h)));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Hard edges, as a plain copy of the picture would have.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
}

bool PixmanRenderer::drawnLately(const CopyKey& key) {
    auto [it, first] = mSeen.try_emplace(key, mFrame);
    if (first || it->second == mFrame) return false;
    mSeen.erase(it);
    return true;
}

void PixmanRenderer::markListed(const DrawList& list) {
    uint64_t last = 0;
    for (const DrawQuad& quad : list.quads()) {
        if (!quad.texture || quad.texture->getId() == last) continue;
        last = quad.texture->getId();
        auto picture = mTextures.find(last);
        if (picture != mTextures.end()) picture->second.lastListed = mFrame;
        for (auto it = mScaled.lower_bound(
                 CopyKey{last, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
             it != mScaled.end() && std::get<0>(it->first) == last; ++it) {
            it->second.lastListed = mFrame;
        }
    }
}

pixman_image_t* PixmanRenderer::copyOf(const CopyKey& key, pixman_image_t* source, bool* fresh) {
    auto found = mScaled.find(key);
    if (found != mScaled.end()) {
        if (found->second.lastFrame != mFrame) found->second.reused = true;
        found->second.lastFrame = mFrame;
        if (fresh) *fresh = false;
        return found->second.image;
    }
    const int sw = std::get<3>(key), sh = std::get<4>(key);
    const int w = std::get<5>(key), h = std::get<6>(key);
    pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!copy) return nullptr;
    scaleOnTheWay(source, sw, sh, w, h);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, copy, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    const size_t bytes = size_t(pixman_image_get_stride(copy)) * size_t(h);
    mScaled[key] = Picture{copy, mFrame, mFrame, false, false, {}, bytes};
    mScaledBytes += bytes;
    if (fresh) *fresh = true;
    return copy;
}

void PixmanRenderer::releasePixels(const Texture& texture) {
    auto found = mTextures.find(texture.getId());
    if (found != mTextures.end()) {
        pixman_image_unref(found->second.image);
        mTextures.erase(found);
    }
    if (texture.releasePixels()) {
        mReleasedBytes += size_t(texture.getPixelsWide()) * size_t(texture.getPixelsHigh()) * 4;
    }
}

void PixmanRenderer::returnReleasedMemory() {
    // Pictures are freed one by one among live ones; the C library keeps such holes unless
    // asked to give whole free pages back.
    if (mReleasedBytes < (1u << 20)) return;
    mReleasedBytes = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

pixman_image_t* PixmanRenderer::alphaMask(uint8_t alpha) {
    if (alpha == 255) return nullptr;
    auto found = mMasks.find(alpha);
    if (found != mMasks.end()) return found->second;
    const pixman_color_t color{0, 0, 0, uint16_t(alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&color);
    mMasks[alpha] = mask;
    return mask;
}

PixelRect PixmanRenderer::pixelBox(const Rect& design, int margin) const {
    const float x0 = float(mViewport.x) + design.getMinX() * mScaleX;
    const float x1 = float(mViewport.x) + design.getMaxX() * mScaleX;
    const float y0 = float(mViewport.y) + (mTop - design.getMaxY()) * mScaleY;
    const float y1 = float(mViewport.y) + (mTop - design.getMinY()) * mScaleY;
    const int left = int(std::floor(x0)) - margin, right = int(std::ceil(x1)) + margin;
    const int top = int(std::floor(y0)) - margin, bottom = int(std::ceil(y1)) + margin;
    return {left, top, right - left, bottom - top};
}

void PixmanRenderer::paintSurround(const PixelRect& area) {
    if (area.empty()) return;
    if (mSurround.empty() || mViewport.w <= 0 || mViewport.h <= 0) {
        clear(area);
        return;
    }
    if (!mSurroundImage || mSurroundImageSerial != mSurroundSerial) {
        if (mSurroundImage) pixman_image_unref(mSurroundImage);
        mSurroundImage =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, mSurround.width, mSurround.height,
                                     mSurround.argb.data(), mSurround.width * 4);
        mSurroundImageSerial = mSurroundSerial;
        if (!mSurroundImage) {
            clear(area);
            return;
        }
    }
    // Target pixels to surround pixels: the picture spans the viewport; past its edges the
    // edge's own pixels carry on (pad), smoothly between them (bilinear).
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale,
                                pixman_double_to_fixed(double(mSurround.width) / mViewport.w),
                                pixman_double_to_fixed(double(mSurround.height) / mViewport.h));
    pixman_image_set_transform(mSurroundImage, &scale);
    pixman_image_set_repeat(mSurroundImage, PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(mSurroundImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, mSurroundImage, nullptr, mTarget, area.x - mViewport.x,
                             area.y - mViewport.y, 0, 0, area.x, area.y, area.w, area.h);
}

void PixmanRenderer::clear(const PixelRect& area) {
    if (area.empty()) return;
    const uint32_t value =
        uint32_t(mClear.a) << 24 | uint32_t(mClear.r) << 16 | uint32_t(mClear.g) << 8 | mClear.b;
    pixman_fill(mPixels, mStride / 4, 32, area.x, area.y, area.w, area.h, value);
}

bool PixmanRenderer::coversOpaquely(const DrawQuad& quad, const PixelRect& area) const {
    if (quad.additive || quad.color.a != 255 || !quad.texture || !upright(quad)) return false;
    if (!quad.texture->isOpaque()) return false;  // not known to be opaque (yet)
    const Vec2* c = quad.corners;
    const float left = std::round(float(mViewport.x) + c[0].x * mScaleX);
    const float right = std::round(float(mViewport.x) + c[1].x * mScaleX);
    const float bottom = std::round(float(mViewport.y) + (mTop - c[0].y) * mScaleY);
    const float upper = std::round(float(mViewport.y) + (mTop - c[3].y) * mScaleY);
    if (right <= left || bottom <= upper) return false;
    return contains(PixelRect{int(left), int(upper), int(right - left), int(bottom - upper)}, area);
}

void PixmanRenderer::drawQuad(const DrawQuad& quad, const PixelRect& clip) {
    const Texture& texture = *quad.texture;
    const uint64_t id = texture.getId();
    const uint32_t tint = packTint(quad.color);
    pixman_image_t* mask = alphaMask(quad.color.a);
    const Vec2* c = quad.corners;

    if (upright(quad)) {
        // Edges are snapped to whole pixels one by one, so pieces sharing an edge (nine-slice
        // panels) meet exactly, without gaps or overlaps.
        const float left = std::round(float(mViewport.x) + c[0].x * mScaleX);
        const float right = std::round(float(mViewport.x) + c[1].x * mScaleX);
        const float bottom = std::round(float(mViewport.y) + (mTop - c[0].y) * mScaleY);
        const float upper = std::round(float(mViewport.y) + (mTop - c[3].y) * mScaleY);
        if (left == right || bottom == upper) return;  // covers no pixel
        const Texels t = texelsOf(quad, texture, true);
        if (t.w > 0 && t.h > 0 && right > left && bottom > upper) {
            const int x = int(left), y = int(upper);
            const int w = int(right - left), h = int(bottom - upper);
            const PixelRect box = intersect(PixelRect{x, y, w, h}, clip);
            if (box.empty()) return;
            pixman_image_t* view = nullptr;
            pixman_image_t* source = nullptr;
            bool madeCopy = false;
            if (w != t.w || h != t.h) {
                // A ready copy needs no pixels of the picture itself.
                const CopyKey key{id, t.u0, t.v0, t.w, t.h, w, h};
                auto found = mScaled.find(key);
                if (found != mScaled.end()) {
                    source = copyOf(key, nullptr, nullptr);
                } else if (const Picture* pic = picture(texture)) {
                    view = viewOf(pic->image, t);
                    if (tint == kWhite && !drawnLately(key)) {
                        // A size not drawn lately (a card growing as it flies) is scaled on
                        // the way, exactly as the copy would be: no copy for one frame.
                        scaleOnTheWay(view, t.w, t.h, w, h);
                        source = view;
                    } else {
                        source = copyOf(key, view, &madeCopy);
                    }
                }
            } else if (const Picture* pic = picture(texture)) {
                view = viewOf(pic->image, t);
                source = view;
            }
            if (source && tint != kWhite) {
                // Tinted (a card fading in): the tint is applied on the way, so the copy
                // stays the one the untinted card uses.
                spans::drawUpright(targetPixels(), box.x, box.y, box.w, box.h, pixelsOf(source),
                                   box.x - x, box.y - y, blendOf(quad, false));
            } else if (source) {
                pixman_op_t op = PIXMAN_OP_OVER;
                if (quad.additive) {
                    op = PIXMAN_OP_ADD;
                } else if (texture.isOpaque() && !mask) {
                    op = PIXMAN_OP_SRC;
                }
                pixman_image_composite32(op, source, mask, mTarget, box.x - x, box.y - y, 0, 0,
                                         box.x, box.y, box.w, box.h);
            }
            if (view) pixman_image_unref(view);
            // A whole picture drawn only through its scaled copy (the table's background, a
            // card at rest) need not keep its own pixels: they are read again from the file if
            // ever needed, and a picture that needed them again keeps them from then on.
            const bool whole = t.u0 == 0 && t.v0 == 0 && t.w == texture.getPixelsWide() &&
                               t.h == texture.getPixelsHigh();
            if (madeCopy && whole && texture.getReadCount() == 1) releasePixels(texture);
            return;
        }
    }

    const Picture* pic = picture(texture);
    if (!pic) return;
    // Any other quad (a card turning in flight, a spinning star): its full affine transform,
    // sampled at the nearest texel, which is twice as fast as filtering and looks as SDL's
    // triangles did. Corners run bottom left, bottom right, top right, top left of the
    // source rectangle.
    const Texels t = texelsOf(quad, *quad.texture, false);
    if (t.w <= 0 || t.h <= 0 || quad.uv.size.width <= 0 || quad.uv.size.height <= 0) return;
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = double(mViewport.x) + double(c[i].x) * double(mScaleX);
        py[i] = double(mViewport.y) + (double(mTop) - double(c[i].y)) * double(mScaleY);
    }
    // Texel (s, t) of the view lands at p3 + (s - s0) e + (t - t0) f.
    const double s0 = double(quad.uv.getMinX()) - t.u0, t0 = double(quad.uv.getMinY()) - t.v0;
    const double ex = (px[2] - px[3]) / double(quad.uv.size.width);
    const double ey = (py[2] - py[3]) / double(quad.uv.size.width);
    const double fx = (px[0] - px[3]) / double(quad.uv.size.height);
    const double fy = (py[0] - py[3]) / double(quad.uv.size.height);
    pixman_f_transform forward{};
    forward.m[0][0] = ex;
    forward.m[0][1] = fx;
    forward.m[0][2] = px[3] - ex * s0 - fx * t0;
    forward.m[1][0] = ey;
    forward.m[1][1] = fy;
    forward.m[1][2] = py[3] - ey * s0 - fy * t0;
    forward.m[2][2] = 1;
    pixman_f_transform inverse;
    pixman_transform_t fixed;
    if (std::fabs(ex * fy - ey * fx) < 1e-9 || !pixman_f_transform_invert(&inverse, &forward) ||
        !pixman_transform_from_pixman_f_transform(&fixed, &inverse)) {
        return;  // squashed to a line or a point: covers no pixel
    }
    const double reach = 0.5 * std::max(std::hypot(ex, ey), std::hypot(fx, fy)) + 1;
    const double x0 = std::min({px[0], px[1], px[2], px[3]}) - reach;
    const double x1 = std::max({px[0], px[1], px[2], px[3]}) + reach;
    const double y0 = std::min({py[0], py[1], py[2], py[3]}) - reach;
    const double y1 = std::max({py[0], py[1], py[2], py[3]}) + reach;
    const int bx = int(std::floor(x0)), by = int(std::floor(y0));
    const PixelRect box =
        intersect(PixelRect{bx, by, int(std::ceil(x1)) - bx, int(std::ceil(y1)) - by}, clip);
    if (box.empty()) return;

    // Nearest texels, through our own loop over the pixels the quad covers: opaque texels
    // are stored, edges blended, tints applied on the way (no tinted copies).
    spans::Stepping map{};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) map.m[i][j] = fixed.matrix[i][j];
    }
    const uint32_t* data = pixman_image_get_data(pic->image);
    const int stride = pixman_image_get_stride(pic->image) / 4;
    const spans::ConstPixels source{data + size_t(t.v0) * size_t(stride) + size_t(t.u0), stride,
                                    t.w, t.h};
    spans::drawMapped(targetPixels(), box.x, box.y, box.w, box.h, source, map,
                      blendOf(quad, t.w * t.h < kTintCopyFromPixels));
}

spans::Pixels PixmanRenderer::targetPixels() const {
    return spans::Pixels{mPixels, mStride / 4, mWidth, mHeight};
}

spans::ConstPixels PixmanRenderer::pixelsOf(pixman_image_t* image) {
    return spans::ConstPixels{pixman_image_get_data(image), pixman_image_get_stride(image) / 4,
                              pixman_image_get_width(image), pixman_image_get_height(image)};
}

spans::Blend PixmanRenderer::blendOf(const DrawQuad& quad, bool small) {
    spans::Blend blend;
    blend.tint = packTint(quad.color);
    // Small pictures (particles, whose colour changes every frame) were always tinted as
    // light added over their darkened coverage, large ones (cards) as if tinted into a copy.
    blend.tintAsLight = small;
    blend.alpha = quad.color.a;
    blend.additive = quad.additive;
    return blend;
}

void PixmanRenderer::boxQuads(const DrawList& list) {
    mBoxes.clear();
    mBoxes.reserve(list.size());
    for (const DrawQuad& quad : list.quads()) {
        const bool drawn = quad.color.a != 0 && quad.texture;
        mBoxes.push_back(drawn ? pixelBox(quadFootprint(quad), kMargin) : PixelRect{});
    }
}

void PixmanRenderer::drawList(const DrawList& list, const PixelRect& clip) {
    if (clip.empty()) return;
    const std::vector<DrawQuad>& quads = list.quads();
    // No clear where the first picture drawn there covers everything with opaque pixels
    // (the table's background).
    bool cleared = false;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (intersect(mBoxes[i], clip).empty()) continue;
        if (!coversOpaquely(quads[i], clip)) clear(clip);
        cleared = true;
        break;
    }
    if (!cleared) clear(clip);
    for (size_t i = 0; i < quads.size(); ++i) {
        if (intersect(mBoxes[i], clip).empty()) continue;
        drawQuad(quads[i], clip);
    }
}

void PixmanRenderer::render(const DrawList& list, Size designSize) {
    mChanged.clear();
    if (!mTarget) return;
    ++mFrame;
    if (!mViewportSet) mViewport = PixelRect{0, 0, mWidth, mHeight};
    const PixelRect whole{0, 0, mWidth, mHeight};
    const PixelRect view = intersect(mViewport, whole);
    if (designSize.width > 0 && designSize.height > 0 && !view.empty()) {
        mScaleX = float(mViewport.w) / designSize.width;
        mScaleY = float(mViewport.h) / designSize.height;
        mTop = designSize.height;
        const bool surroundings = mNewTarget && !contains(mViewport, whole);
        if (surroundings) {
            // Around the design area: the surround (or the clear colour), drawn only where
            // the frame is not.
            paintSurround(PixelRect{0, 0, mWidth, view.y});
            paintSurround(PixelRect{0, view.y + view.h, mWidth, mHeight - view.y - view.h});
            paintSurround(PixelRect{0, view.y, view.x, view.h});
            paintSurround(PixelRect{view.x + view.w, view.y, mWidth - view.x - view.w, view.h});
        }
        markListed(list);
        boxQuads(list);
        drawList(list, view);
        mChanged.push_back(surroundings || contains(mViewport, whole) ? whole : view);
    } else {
        clear(whole);
        mChanged.push_back(whole);
    }
    mNewTarget = false;
    evictUnused();
    returnReleasedMemory();
}

void PixmanRenderer::renderDamaged(const DrawList& list, Size designSize,
                                   const std::vector<Rect>& damage) {
    if (mNewTarget || !mTarget || designSize.width <= 0 || designSize.height <= 0) {
        render(list, designSize);
        return;
    }
    mChanged.clear();
    ++mFrame;
    if (!mViewportSet) mViewport = PixelRect{0, 0, mWidth, mHeight};
    mScaleX = float(mViewport.w) / designSize.width;
    mScaleY = float(mViewport.h) / designSize.height;
    mTop = designSize.height;
    const PixelRect view = intersect(mViewport, PixelRect{0, 0, mWidth, mHeight});
    markListed(list);
    boxQuads(list);
    for (const Rect& r : damage) {
        const PixelRect area = intersect(pixelBox(r, kDamageMargin), view);
        if (area.empty()) continue;
        drawList(list, area);
        mChanged.push_back(area);
    }
    evictUnused();
    returnReleasedMemory();
}

size_t PixmanRenderer::getScaledCopyBudget() const {
    if (mScaledBudget > 0) return mScaledBudget;
    // The background and a table of cards, and room for a few sizes more.
    const size_t frame = size_t(std::max(0, mViewport.w)) * size_t(std::max(0, mViewport.h)) * 4;
    return std::max(size_t(8) << 20, frame * 3 / 2);
}

void PixmanRenderer::dropCopy(std::map<CopyKey, Picture>::iterator it) {
    pixman_image_unref(it->second.image);
    mScaledBytes -= it->second.bytes;
    mReleasedBytes += it->second.bytes;
    mScaled.erase(it);
}

void PixmanRenderer::evictUnused() {
    for (auto it = mScaled.begin(); it != mScaled.end();) {
        const Picture& entry = it->second;
        // A copy made this frame and never used again (a card being turned) goes quickly.
        const bool oneOff = mFrame - entry.lastFrame > kEvictOneOffAfterFrames && !entry.reused;
        // Its picture has left the screen (the game behind "Back"): it goes soon.
        const bool gone = mFrame - entry.lastListed > kEvictUnlistedAfterFrames;
        if (oneOff || gone || mFrame - entry.lastFrame > kEvictAfterFrames) {
            dropCopy(it++);
        } else {
            ++it;
        }
    }
    const size_t budget = getScaledCopyBudget();
    if (mScaledBytes > budget) {
        // Over the budget: the least recently drawn copies go, never one drawn this frame.
        std::vector<std::pair<uint64_t, CopyKey>> byAge;
        for (const auto& [key, entry] : mScaled) {
            if (entry.lastFrame != mFrame) byAge.emplace_back(entry.lastFrame, key);
        }
        std::sort(byAge.begin(), byAge.end());
        for (const auto& [frame, key] : byAge) {
            if (mScaledBytes <= budget) break;
            dropCopy(mScaled.find(key));
        }
    }
    for (auto it = mSeen.begin(); it != mSeen.end();) {
        if (mFrame - it->second > kCopyWhenDrawnAgainWithinFrames) {
            it = mSeen.erase(it);
        } else {
            ++it;
        }
    }
    if (mFrame % 15 != 0) return;
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        const uint64_t unused = mFrame - it->second.lastFrame;
        bool drop = unused > kEvictAfterFrames;
        if (unused > kReleasePixelsAfterFrames ||
            mFrame - it->second.lastListed > kEvictUnlistedAfterFrames) {
            // Not drawn from its own pixels for a while (a card face now drawn through its
            // scaled copy): a picture read from a file gives them back; they are read again
            // if ever needed.
            auto owner = it->second.owner.lock();
            if (!owner) {
                drop = true;
            } else if (owner->releasePixels()) {
                mReleasedBytes +=
                    size_t(owner->getPixelsWide()) * size_t(owner->getPixelsHigh()) * 4;
                drop = true;
            }
        }
        if (drop) {
            pixman_image_unref(it->second.image);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
