#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// A texture the renderer has not drawn for this many frames is released; the engine's
// pictures keep their pixels, so one that shows again is simply uploaded again. This bounds
// the copies left behind by labels that re-render their text.
constexpr uint64_t kEvictAfterFrames = 300;
// Ready-scaled copies stop being made beyond this many pixels (64 MB).
constexpr size_t kMaxScaledPixels = 16u << 20;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    // SDL's software renderer scales and blends in several passes through temporary
    // pictures; a GPU does it for free.
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                    std::string(info.name ? info.name : "") == "software";
    }
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        log("SdlRenderer: no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto renderer = std::make_unique<SdlRenderer>(software);
    renderer->mOwnsRenderer = true;
    return renderer;
}

SdlRenderer::~SdlRenderer() {
    dropTextures();
    if (mOwnsRenderer && mRenderer) SDL_DestroyRenderer(mRenderer);
}

void SdlRenderer::dropTextures() {
    for (auto& [id, entry] : mTextures) SDL_DestroyTexture(entry.texture);
    mTextures.clear();
    for (auto& [key, entry] : mScaled) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    mScaled.clear();
    if (mSurroundTexture) SDL_DestroyTexture(mSurroundTexture);
    mSurroundTexture = nullptr;
    mScaledPixels = 0;
}

size_t SdlRenderer::getScaledCopyCount() const {
    size_t n = 0;
    for (const auto& [key, entry] : mScaled) n += entry.texture != nullptr;
    return n;
}

SDL_Texture* SdlRenderer::scaledCopy(uint64_t id, const Uploaded& texture, const SDL_Rect& src,
                                     int w, int h) {
    const ScaledKey key{id, src.x, src.y, src.w, src.h, w, h};
    auto [it, fresh] = mScaled.try_emplace(key);
    Scaled& entry = it->second;
    const uint64_t previous = entry.lastFrame;
    entry.lastFrame = mFrame;
    if (entry.texture || fresh || previous + 1 < mFrame) return entry.texture;
    if (mScaledPixels + size_t(w) * size_t(h) > kMaxScaledPixels) return nullptr;
    SDL_Texture* scaled =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(mRenderer);
    SDL_SetRenderTarget(mRenderer, scaled);
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.texture, 255);
    SDL_RenderCopy(mRenderer, texture.texture, &src, nullptr);
    SDL_SetRenderTarget(mRenderer, target);
    // Changing the target resets the viewport: back to the frame's rectangle.
    SDL_RenderSetViewport(mRenderer, mFrameRect.size.width > 0 ? &mViewport : nullptr);
    mScaledPixels += size_t(w) * size_t(h);
    entry.texture = scaled;
    return scaled;
}

const SdlRenderer::Uploaded* SdlRenderer::upload(const Texture& texture) {
    auto found = mTextures.find(texture.getId());
    if (found != mTextures.end()) {
        found->second.lastFrame = mFrame;
        return &found->second;
    }
    const Image& image = texture.getImage();
    if (image.empty()) return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!sdl) {
        logOnce("SdlRenderer: cannot upload " + texture.getSource() + ": " + SDL_GetError());
        return nullptr;
    }
    const std::vector<uint8_t> rgba = straightRgba(image);
    SDL_UpdateTexture(sdl, nullptr, rgba.data(), image.width * 4);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    return &(mTextures[texture.getId()] = Uploaded{sdl, mFrame, opaque});
}

// Most quads (the table, cards at rest, buttons, labels) are upright rectangles. Those go
// through SDL_RenderCopyF, which SDL's software renderer blits far faster than triangles;
// opaque ones are copied without blending at all.
bool SdlRenderer::copyAxisAligned(const DrawQuad& quad, const Uploaded& texture, float sx, float sy,
                                  float top) {
    constexpr float kEps = 1e-3f;
    const Vec2* c = quad.corners;
    if (std::fabs(c[0].y - c[1].y) > kEps || std::fabs(c[2].y - c[3].y) > kEps ||
        std::fabs(c[0].x - c[3].x) > kEps || std::fabs(c[1].x - c[2].x) > kEps) {
        return false;
    }
    // SDL_RenderCopyF takes whole texture pixels. Edges are rounded one by one, so pieces
    // that share an edge (nine-slice panels) still meet exactly.
    const Rect& uv = quad.uv;
    const int u0 = int(std::lround(uv.getMinX())), u1 = int(std::lround(uv.getMaxX()));
    const int v0 = int(std::lround(uv.getMinY())), v1 = int(std::lround(uv.getMaxY()));
    if (u1 <= u0 || v1 <= v0) return false;
    // Edges are snapped to whole pixels one by one, for the same reason: rounding a
    // rectangle's place and size separately would open one-pixel gaps between neighbours.
    const float left = std::round(c[0].x * sx), right = std::round(c[1].x * sx);
    const float bottom = std::round((top - c[0].y) * sy), upper = std::round((top - c[3].y) * sy);
    if (left == right || bottom == upper) return true;  // covers no pixel
    const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
    const SDL_FRect dst{std::min(left, right), std::min(upper, bottom), std::fabs(right - left),
                        std::fabs(bottom - upper)};
    int flip = SDL_FLIP_NONE;
    if (right < left) flip |= SDL_FLIP_HORIZONTAL;
    if (upper > bottom) flip |= SDL_FLIP_VERTICAL;

    SDL_Texture* picture = texture.texture;
    SDL_Rect from = src;
    const int w = int(dst.w), h = int(dst.h);
    if (mSoftware && (w != src.w || h != src.h)) {
        if (SDL_Texture* scaled = scaledCopy(quad.texture->getId(), texture, src, w, h)) {
            picture = scaled;
            from = SDL_Rect{0, 0, w, h};
        }
    }

    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (quad.additive) {
        mode = SDL_BLENDMODE_ADD;
    } else if (texture.opaque && quad.color.a == 255) {
        mode = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(picture, mode);
    SDL_SetTextureColorMod(picture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(picture, quad.color.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(mRenderer, picture, &from, &dst);
    } else {
        SDL_RenderCopyExF(mRenderer, picture, &from, &dst, 0, nullptr, SDL_RendererFlip(flip));
    }
    return true;
}

void SdlRenderer::flushBatch(SDL_Texture* texture, bool additive) {
    if (mIndices.empty()) return;
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) {
        // Triangles take their colour from the vertices alone.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(mRenderer, mode);
    }
    SDL_RenderGeometry(mRenderer, texture, mVertices.data(), int(mVertices.size()), mIndices.data(),
                       int(mIndices.size()));
    mVertices.clear();
    mIndices.clear();
}

void SdlRenderer::drawSurround(int outW, int outH) {
    if (mSurround.empty()) return;
    if (!mSurroundTexture || mSurroundTextureSerial != mSurroundSerial) {
        if (mSurroundTexture) SDL_DestroyTexture(mSurroundTexture);
        mSurroundTexture =
            SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              mSurround.width, mSurround.height);
        mSurroundTextureSerial = mSurroundSerial;
        if (!mSurroundTexture) return;
        SDL_UpdateTexture(mSurroundTexture, nullptr, mSurround.argb.data(), mSurround.width * 4);
        SDL_SetTextureScaleMode(mSurroundTexture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(mSurroundTexture, SDL_BLENDMODE_NONE);
    }
    // The picture's edge column (row), stretched along the frame's side and carried on
    // across the strip beside it.
    const SDL_Rect v = mViewport;
    const int w = mSurround.width, h = mSurround.height;
    const struct {
        SDL_Rect from, to;
    } strips[] = {
        {{0, 0, 1, h}, {0, v.y, v.x, v.h}},
        {{w - 1, 0, 1, h}, {v.x + v.w, v.y, outW - v.x - v.w, v.h}},
        {{0, 0, w, 1}, {v.x, 0, v.w, v.y}},
        {{0, h - 1, w, 1}, {v.x, v.y + v.h, v.w, outH - v.y - v.h}},
    };
    for (const auto& strip : strips) {
        if (strip.to.w > 0 && strip.to.h > 0) {
            SDL_RenderCopy(mRenderer, mSurroundTexture, &strip.from, &strip.to);
        }
    }
}

void SdlRenderer::present() {
    if (!mDrawn) return;
    mDrawn = false;
    SDL_RenderPresent(mRenderer);
}

void SdlRenderer::render(const DrawList& list, Size designSize) {
    ++mFrame;
    mDrawn = true;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, mClear.r, mClear.g, mClear.b, mClear.a);
    SDL_RenderClear(mRenderer);  // the whole output, whatever the viewport
    if (mFrameRect.size.width > 0 && mFrameRect.size.height > 0) {
        // Drawing coordinates are the viewport's own, so the frame maps as onto a whole
        // output of its size; the viewport also keeps it inside its rectangle.
        mViewport = SDL_Rect{
            int(std::lround(mFrameRect.origin.x)), int(std::lround(mFrameRect.origin.y)),
            int(std::lround(mFrameRect.size.width)), int(std::lround(mFrameRect.size.height))};
        drawSurround(outW, outH);
        SDL_RenderSetViewport(mRenderer, &mViewport);
        outW = mViewport.w;
        outH = mViewport.h;
    }
    if (outW <= 0 || outH <= 0 || designSize.width <= 0 || designSize.height <= 0) {
        SDL_RenderFlush(mRenderer);
        return;
    }
    // Design units (origin bottom left, y up) to output pixels (origin top left, y down).
    const float sx = float(outW) / designSize.width;
    const float sy = float(outH) / designSize.height;
    const float top = designSize.height;

    // Consecutive quads of one texture and blend go out in one call.
    SDL_Texture* batchTexture = nullptr;
    bool batchAdditive = false;
    for (const DrawQuad& quad : list.quads()) {
        if (quad.color.a == 0) continue;
        SDL_Texture* texture = nullptr;
        float invW = 0, invH = 0;
        if (quad.texture) {
            const Uploaded* uploaded = upload(*quad.texture);
            if (!uploaded) continue;
            texture = uploaded->texture;
            invW = 1.0f / float(quad.texture->getPixelsWide());
            invH = 1.0f / float(quad.texture->getPixelsHigh());
            if (mVertices.empty() || texture != batchTexture || quad.additive != batchAdditive) {
                flushBatch(batchTexture, batchAdditive);
                if (copyAxisAligned(quad, *uploaded, sx, sy, top)) continue;
            }
        }
        if (texture != batchTexture || quad.additive != batchAdditive) {
            flushBatch(batchTexture, batchAdditive);
            batchTexture = texture;
            batchAdditive = quad.additive;
        }
        // Corners run bottom left, bottom right, top right, top left of the source
        // rectangle, whose origin is its top left in texture pixels.
        const float u0 = quad.uv.getMinX() * invW, u1 = quad.uv.getMaxX() * invW;
        const float v0 = quad.uv.getMinY() * invH, v1 = quad.uv.getMaxY() * invH;
        const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        const int base = int(mVertices.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position.x = quad.corners[i].x * sx;
            v.position.y = (top - quad.corners[i].y) * sy;
            v.color = color;
            v.tex_coord = uvs[i];
            mVertices.push_back(v);
        }
        for (int index : {0, 1, 2, 0, 2, 3}) mIndices.push_back(base + index);
    }
    flushBatch(batchTexture, batchAdditive);
    SDL_RenderFlush(mRenderer);
    evictUnused();
}

void SdlRenderer::evictUnused() {
    if (mFrame % 60 != 0) return;
    for (auto it = mScaled.begin(); it != mScaled.end();) {
        // Sizes seen only once (a card being turned or scaled) go quickly.
        const uint64_t keep = it->second.texture ? kEvictAfterFrames : 2;
        if (mFrame - it->second.lastFrame > keep) {
            if (it->second.texture) {
                int w = 0, h = 0;
                SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
                mScaledPixels -= size_t(w) * size_t(h);
                SDL_DestroyTexture(it->second.texture);
            }
            it = mScaled.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (mFrame - it->second.lastFrame > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
