#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Texture;

// One textured quad in world (design) coordinates. Corners in order: bottom left, bottom
// right, top right, top left of the source rectangle, already through the node's full affine
// transform, so rotation inside a non-uniformly scaled parent is exact. uv is the source
// rectangle in texture pixels (origin top left).
struct DrawQuad {
    const Texture* texture = nullptr;  // valid until the next frame
    Vec2 corners[4];
    Rect uv;
    Color4B color;          // tint (rgb) and displayed opacity (a)
    bool additive = false;  // adds its light to what is below (glows, particles)
    // From an ambient or lifted node (a decoration, the cards under the finger): what moves
    // while the rest of the table stands still. A host that composites layers may draw these
    // apart from the table.
    bool floating = false;
};

class DrawList {
public:
    void clear() { mQuads.clear(); }
    void add(DrawQuad quad) { mQuads.push_back(std::move(quad)); }
    const std::vector<DrawQuad>& quads() const { return mQuads; }
    size_t size() const { return mQuads.size(); }
    void reserve(size_t n) { mQuads.reserve(n); }
    // Marks the quads from `first` on as floating.
    void markFloating(size_t first) {
        for (size_t i = first; i < mQuads.size(); ++i) mQuads[i].floating = true;
    }

private:
    std::vector<DrawQuad> mQuads;
};

}  // namespace engine
