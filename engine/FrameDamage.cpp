#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Texture.h"

namespace engine {

namespace {

// How far ahead the comparison looks for a quad that was inserted or removed before
// giving up and calling both quads changed.
constexpr size_t kLookAhead = 48;
// Above this share of the frame one full pass is cheaper than many clipped ones.
constexpr float kFullShare = 0.5f;

float area(const Rect& r) { return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height); }

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect footprintOf(const Vec2 (&c)[4], const Rect& uv) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Half a texel, measured along each side of the quad.
    const auto length = [](Vec2 d) { return std::sqrt(d.x * d.x + d.y * d.y); };
    const float across = length(c[1] - c[0]);
    const float up = length(c[3] - c[0]);
    float fringe = 0;
    if (uv.size.width > 0) fringe = std::max(fringe, 0.5f * across / uv.size.width);
    if (uv.size.height > 0) fringe = std::max(fringe, 0.5f * up / uv.size.height);
    return Rect(x0 - fringe, y0 - fringe, x1 - x0 + 2 * fringe, y1 - y0 + 2 * fringe);
}

}  // namespace

Rect quadFootprint(const DrawQuad& quad) { return footprintOf(quad.corners, quad.uv); }

FrameDamage::Key FrameDamage::keyOf(const DrawQuad& quad) {
    Key key{};
    key.texture = quad.texture ? quad.texture->getId() : 0;
    std::copy(std::begin(quad.corners), std::end(quad.corners), key.corners);
    key.uv = quad.uv;
    key.color = quad.color;
    key.additive = quad.additive;
    return key;
}

float FrameDamage::coverage() const {
    if (mFull) return 1.0f;
    const float frame = area(Rect(0, 0, mDesign.width, mDesign.height));
    if (frame <= 0) return 0;
    float sum = 0;
    for (const Rect& r : mRects) sum += area(r);
    return std::min(1.0f, sum / frame);
}

float FrameDamage::waste(const Rect& a, const Rect& b) {
    // What one rectangle over both draws beyond what the two draw, their overlap once.
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    const float overlap = (x1 > x0 && y1 > y0) ? (x1 - x0) * (y1 - y0) : 0.0f;
    return area(unite(a, b)) - (area(a) + area(b) - overlap);
}

void FrameDamage::add(const Rect& box) {
    // Only what lies inside the frame can be seen.
    const float x0 = std::max(0.0f, box.getMinX()), y0 = std::max(0.0f, box.getMinY());
    const float x1 = std::min(mDesign.width, box.getMaxX());
    const float y1 = std::min(mDesign.height, box.getMaxY());
    if (!(x1 > x0 && y1 > y0)) return;
    Rect r(x0, y0, x1 - x0, y1 - y0);
    // Two rectangles become one where that draws hardly more than the two would: each
    // rectangle costs a pass over the draw list and a request to the display besides its
    // pixels. Others stay apart, overlapping or not, so the damage follows what moves.
    const float slack = kRectCostShare * area(Rect(0, 0, mDesign.width, mDesign.height));
    for (;;) {
        size_t best = mRects.size();
        float bestWaste = slack;
        for (size_t i = 0; i < mRects.size(); ++i) {
            const float w = waste(mRects[i], r);
            if (w <= bestWaste) {
                bestWaste = w;
                best = i;
            }
        }
        if (best == mRects.size()) break;
        r = unite(mRects[best], r);
        mRects.erase(mRects.begin() + std::ptrdiff_t(best));
    }
    mRects.push_back(r);
    while (mRects.size() > kMaxRects) {
        // Too many: merge the pair that wastes the least.
        size_t bestA = 0, bestB = 1;
        float bestWaste = std::numeric_limits<float>::infinity();
        for (size_t a = 0; a < mRects.size(); ++a) {
            for (size_t b = a + 1; b < mRects.size(); ++b) {
                const float w = waste(mRects[a], mRects[b]);
                if (w < bestWaste) {
                    bestWaste = w;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const Rect merged = unite(mRects[bestA], mRects[bestB]);
        mRects.erase(mRects.begin() + std::ptrdiff_t(bestB));
        mRects.erase(mRects.begin() + std::ptrdiff_t(bestA));
        add(merged);
    }
}

void FrameDamage::damage(const Key& key) {
    if (key.color.a == 0) return;  // drew nothing
    add(footprintOf(key.corners, key.uv));
}

void FrameDamage::update(const DrawList& list, Size designSize) {
    mCurrent.clear();
    mCurrent.reserve(list.size());
    for (const DrawQuad& quad : list.quads()) mCurrent.push_back(keyOf(quad));
    mRects.clear();
    mFull = mInvalid || !(designSize == mDesign);
    mDesign = designSize;
    mInvalid = false;
    if (!mFull) {
        // Walk both lists in order; what matches in order is unchanged, the rest is damage.
        const std::vector<Key>& was = mPrevious;
        const std::vector<Key>& now = mCurrent;
        size_t i = 0, j = 0;
        while (i < was.size() && j < now.size()) {
            if (was[i] == now[j]) {
                ++i;
                ++j;
                continue;
            }
            size_t found = 0;
            // Quads inserted before was[i]?
            for (size_t k = j + 1; k < now.size() && k <= j + kLookAhead; ++k) {
                if (now[k] == was[i]) {
                    found = k;
                    break;
                }
            }
            if (found) {
                for (; j < found; ++j) damage(now[j]);
                continue;
            }
            // Quads removed before now[j]?
            for (size_t k = i + 1; k < was.size() && k <= i + kLookAhead; ++k) {
                if (was[k] == now[j]) {
                    found = k;
                    break;
                }
            }
            if (found) {
                for (; i < found; ++i) damage(was[i]);
                continue;
            }
            damage(was[i++]);
            damage(now[j++]);
        }
        for (; i < was.size(); ++i) damage(was[i]);
        for (; j < now.size(); ++j) damage(now[j]);
        if (coverage() > kFullShare) mFull = true;
    }
    if (mFull) mRects.clear();
    mPrevious.swap(mCurrent);
}

}  // namespace engine
