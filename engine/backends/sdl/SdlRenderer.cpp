#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// A texture the renderer has not drawn for this many frames is released; the engine's
// pictures keep their pixels, so one that shows again is simply uploaded again. This bounds
// the copies left behind by labels that re-render their text.
constexpr uint64_t kEvictAfterFrames = 300;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {}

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
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    auto found = mTextures.find(texture.getId());
    if (found != mTextures.end()) {
        found->second.lastFrame = mFrame;
        return found->second.texture;
    }
    const Image& image = texture.getImage();
    if (image.empty()) return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!sdl) {
        logOnce("SdlRenderer: cannot upload " + texture.getSource() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdl, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    mTextures[texture.getId()] = Uploaded{sdl, mFrame};
    return sdl;
}

void SdlRenderer::flushBatch(SDL_Texture* texture, bool additive) {
    if (mIndices.empty()) return;
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(mRenderer, mode);
    }
    SDL_RenderGeometry(mRenderer, texture, mVertices.data(), int(mVertices.size()), mIndices.data(),
                       int(mIndices.size()));
    mVertices.clear();
    mIndices.clear();
}

void SdlRenderer::render(const DrawList& list, Size designSize) {
    ++mFrame;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, mClear.r, mClear.g, mClear.b, mClear.a);
    SDL_RenderClear(mRenderer);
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
        SDL_Texture* texture = nullptr;
        float invW = 0, invH = 0;
        if (quad.texture) {
            texture = upload(*quad.texture);
            if (!texture) continue;
            invW = 1.0f / float(quad.texture->getPixelsWide());
            invH = 1.0f / float(quad.texture->getPixelsHigh());
        }
        if (quad.color.a == 0) continue;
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
