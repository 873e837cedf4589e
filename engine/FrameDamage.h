#pragma once

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

// The area a quad can colour, in design units: its corners' box, widened by half a texel
// along each side because filtered sampling reaches that far past the edge.
Rect quadFootprint(const DrawQuad& quad);

// Which parts of the frame changed since the previous frame. Each frame's draw list is
// compared with the one before: a quad that changed texture, corners, source rectangle,
// colour or blend, or that appeared, disappeared or moved in the drawing order damages its
// old and its new footprint. Quads found in both lists in the same relative order leave
// every pixel outside the damage exactly as it was. The footprints are merged only where
// one rectangle draws hardly more than two (a cost model), so the rectangles follow what
// moves; they may overlap.
class FrameDamage {
public:
    // Compares `list` with the list given last time and remembers it for the next call.
    void update(const DrawList& list, Size designSize);
    // The next update reports the whole frame (first frame, lost window picture, resize).
    void invalidate() { mInvalid = true; }

    // The whole frame must be drawn: first frame, invalidated, or more than about half of
    // the frame changed.
    bool isFull() const { return mFull; }
    // The changed rectangles (design units, clipped to the frame); empty when nothing
    // changed. Meaningless while isFull().
    const std::vector<Rect>& rects() const { return mRects; }
    // Share of the frame's area that must be redrawn: 1 for a full frame.
    float coverage() const;

    // Past this many rectangles, the pair whose merging wastes least is merged.
    static constexpr size_t kMaxRects = 16;
    // What one more rectangle costs, as a share of the frame's area drawn.
    static constexpr float kRectCostShare = 0.001f;

private:
    struct Key {
        uint64_t texture;
        Vec2 corners[4];
        Rect uv;
        Color4B color;
        bool additive;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const DrawQuad& quad);
    static float waste(const Rect& a, const Rect& b);
    void add(const Rect& box);
    void damage(const Key& key);

    std::vector<Key> mPrevious;
    std::vector<Key> mCurrent;
    std::vector<Rect> mRects;
    Size mDesign;
    bool mInvalid = true;
    bool mFull = true;
};

}  // namespace engine
