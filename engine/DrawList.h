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
};

class DrawList {
public:
    void clear() { mQuads.clear(); }
    void add(DrawQuad quad) { mQuads.push_back(std::move(quad)); }
    const std::vector<DrawQuad>& quads() const { return mQuads; }
    size_t size() const { return mQuads.size(); }
    void reserve(size_t n) { mQuads.reserve(n); }

private:
    std::vector<DrawQuad> mQuads;
};

}  // namespace engine
