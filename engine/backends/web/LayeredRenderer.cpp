#include "engine/backends/web/LayeredRenderer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Texture.h"

namespace engine {

namespace {

// Places small canvas `index` (made by lumorra_layer_make) at a place and size in CSS pixels,
// with a drawing buffer of `w` x `h` pixels.
// clang-format off
EM_JS(void, lumorra_layer_place, (int index, double left, double top, double cssW, double cssH,
                                  int w, int h), {
  const c = Module.lumorraLayers[index];
  if (c.width !== w) c.width = w;
  if (c.height !== h) c.height = h;
  const s = c.style;
  s.left = left + "px"; s.top = top + "px"; s.width = cssW + "px"; s.height = cssH + "px";
  s.display = "block";
});
// clang-format on

// Makes small canvas `index`, hidden, so a WebGL context can be made for it.
// clang-format off
EM_JS(void, lumorra_layer_make, (int index), {
  const layers = Module.lumorraLayers || (Module.lumorraLayers = []);
  if (layers[index]) return;
  const c = document.createElement("canvas");
  c.className = "layer";
  c.id = "lumorra-layer-" + index;
  c.setAttribute("aria-hidden", "true");
  Module.canvas.parentElement.appendChild(c);
  layers[index] = c;
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_layer_hide, (int index), {
  const c = Module.lumorraLayers && Module.lumorraLayers[index];
  if (c) c.style.display = "none";
});
// clang-format on

bool meets(const Rect& a, const Rect& b) {
    return a.getMinX() <= b.getMaxX() && b.getMinX() <= a.getMaxX() && a.getMinY() <= b.getMaxY() &&
           b.getMinY() <= a.getMaxY();
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

float area(const Rect& r) { return r.size.width * r.size.height; }

// The boxes of what floats, overlapping ones merged, at most `most` (the pair whose union
// grows least merged first).
std::vector<Rect> floatingBoxes(const DrawList& list, size_t most) {
    std::vector<Rect> boxes;
    for (const DrawQuad& q : list.quads()) {
        if (!q.floating || !q.texture || q.color.a == 0) continue;
        Rect box = quadFootprint(q);
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        // Merging may make a box meet others: keep absorbing until none does.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (!meets(boxes[i], box)) continue;
                box = unite(boxes[i], box);
                boxes.erase(boxes.begin() + long(i));
                merged = true;
                break;
            }
        }
        boxes.push_back(box);
    }
    while (boxes.size() > most) {
        size_t bi = 0, bj = 1;
        float best = -1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const float grow =
                    area(unite(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (best < 0 || grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        }
        boxes[bi] = unite(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + long(bj));
    }
    return boxes;
}

void mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// What the floating quads meeting `region` look like: equal signatures, equal pictures
// (the table under them is followed by its own damage).
uint64_t signatureOf(const DrawList& list, const Rect& region) {
    uint64_t h = 14695981039346656037ull;
    for (const DrawQuad& q : list.quads()) {
        if (!q.floating || !q.texture || q.color.a == 0) continue;
        if (!meets(quadFootprint(q), region)) continue;
        const uint64_t id = q.texture->getId();
        mix(h, &id, sizeof id);
        mix(h, q.corners, sizeof q.corners);
        mix(h, &q.uv, sizeof q.uv);
        mix(h, &q.color, sizeof q.color);
        mix(h, &q.additive, sizeof q.additive);
    }
    return h;
}

}  // namespace

LayeredRenderer::LayeredRenderer(std::unique_ptr<WebGLRenderer> table, bool layers)
    : mTable(std::move(table)),
      mContext(emscripten_webgl_get_current_context()),
      mLayersOn(layers) {}

LayeredRenderer::~LayeredRenderer() {
    for (Layer& layer : mLayers) {
        if (layer.context <= 0) continue;
        emscripten_webgl_make_context_current(layer.context);
        layer.renderer.reset();
        emscripten_webgl_destroy_context(layer.context);
    }
    emscripten_webgl_make_context_current(mContext);
}

void LayeredRenderer::setFramePixels(int width, int height, double cssPerPixel) {
    mWidth = width;
    mHeight = height;
    mCssPerPixel = cssPerPixel;
    mTable->setFramePixels(width, height);
    mTableDamage.invalidate();
    for (Layer& layer : mLayers) layer.width = 0;  // placed and drawn again by the next frame
}

void LayeredRenderer::render(const DrawList& list, Size designSize) {
    draw(list, designSize, true, {});
}

void LayeredRenderer::renderDamaged(const DrawList& list, Size designSize,
                                    const std::vector<Rect>& damage) {
    draw(list, designSize, false, damage);
}

void LayeredRenderer::draw(const DrawList& list, Size designSize, bool full,
                           const std::vector<Rect>& damage) {
    std::vector<Rect> boxes;
    if (mFullNext) {
        full = true;
        mFullNext = false;
    }
    if (mLayersOn) {
        // Small canvases pay while little of the frame is drawn again in them; a screen in
        // constant motion (the menu's mascots and bursts) is cheaper as damaged rectangles
        // of the one canvas. The share of the frame drawn again for what floats, averaged
        // over the last frames, decides, with a gap between the thresholds so that it does
        // not flap.
        boxes = floatingBoxes(list, kMaxLayers);
        float share = mRedrawnShare;  // the small canvases drawn by the previous frame
        if (!mLayered) {
            float moved = 0;  // what small canvases would draw now
            for (const Rect& b : boxes) {
                bool hit = full;
                for (size_t k = 0; !hit && k < damage.size(); ++k) hit = meets(damage[k], b);
                if (hit) moved += area(b);
            }
            share = moved / std::max(1.0f, designSize.width * designSize.height);
        }
        mRedrawnAverage += (share - mRedrawnAverage) * 0.1f;
        const bool layered =
            mLayered ? mRedrawnAverage < kLeaveShare : mRedrawnAverage < kEnterShare;
        if (layered != mLayered) {
            mLayered = layered;
            full = true;
            if (!layered) hideLayers(0);
        }
    }
    if (!mLayersOn || !mLayered) {
        if (full) {
            mTable->render(list, designSize);
        } else {
            mTable->renderDamaged(list, designSize, damage);
        }
        return;
    }
    if (full) mTableDamage.invalidate();
    mTableList.clear();
    for (const DrawQuad& q : list.quads()) {
        if (!q.floating) mTableList.add(q);
    }
    mTableDamage.update(mTableList, designSize);
    const bool tableFull = mTableDamage.isFull();
    if (tableFull) {
        mTable->render(mTableList, designSize);
    } else if (!mTableDamage.rects().empty()) {
        mTable->renderDamaged(mTableList, designSize, mTableDamage.rects());
    }
    updateLayers(list, boxes, designSize, tableFull);
}

void LayeredRenderer::hideLayers(size_t from) {
    for (size_t i = from; i < mLayers.size(); ++i) {
        if (mLayers[i].shown) lumorra_layer_hide(int(i));
        mLayers[i].shown = false;
    }
    mShown = std::min(mShown, from);
}

namespace {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return (x1 - x0) * (y1 - y0); }
    bool contains(const PixelRect& o) const {
        return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    int overlap(const PixelRect& o) const {
        const int w = std::min(x1, o.x1) - std::max(x0, o.x0);
        const int h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
};

// Room around what a small canvas covers, so a wobbling mascot keeps its canvas (a canvas
// of a new size is a new picture to allocate).
PixelRect padded(PixelRect r, int width, int height) {
    const int px = std::max(8, (r.x1 - r.x0) / 8), py = std::max(8, (r.y1 - r.y0) / 8);
    return PixelRect{std::max(0, r.x0 - px), std::max(0, r.y0 - py), std::min(width, r.x1 + px),
                     std::min(height, r.y1 + py)};
}

}  // namespace

bool LayeredRenderer::makeContext(Layer& layer, int index) {
    EmscriptenWebGLContextAttributes attributes = WebGLRenderer::contextAttributes(false);
    const std::string id = "#lumorra-layer-" + std::to_string(index);
    layer.context = emscripten_webgl_create_context(id.c_str(), &attributes);
    if (layer.context <= 0) return false;
    emscripten_webgl_make_context_current(layer.context);
    layer.renderer = std::make_unique<WebGLRenderer>(false);
    emscripten_webgl_make_context_current(mContext);
    return layer.renderer->valid();
}

bool LayeredRenderer::drawLayer(Layer& layer, int index, const DrawList& list, Size designSize,
                                const Rect& region) {
    (void)index;
    if (layer.context <= 0 || !layer.renderer) return false;
    emscripten_webgl_make_context_current(layer.context);
    layer.renderer->setFramePixels(layer.width, layer.height);
    layer.renderer->setWindow(region);
    layer.renderer->render(list, designSize);
    emscripten_webgl_make_context_current(mContext);
    return true;
}

void LayeredRenderer::updateLayers(const DrawList& list, const std::vector<Rect>& boxes,
                                   Size designSize, bool tableFull) {
    if (mWidth <= 0 || mHeight <= 0 || designSize.width <= 0 || designSize.height <= 0) return;
    const float sx = float(mWidth) / designSize.width, sy = float(mHeight) / designSize.height;
    if (mLayers.size() < boxes.size()) mLayers.resize(boxes.size());
    std::vector<bool> taken(mLayers.size(), false);
    mShown = 0;
    long redrawn = 0;
    for (const Rect& b : boxes) {
        // Whole pixels of the big canvas, so the small canvas lies exactly over its pixels.
        const PixelRect want{std::max(0, int(std::floor(b.getMinX() * sx))),
                             std::max(0, int(std::floor(b.getMinY() * sy))),
                             std::min(mWidth, int(std::ceil(b.getMaxX() * sx))),
                             std::min(mHeight, int(std::ceil(b.getMaxY() * sy)))};
        if (want.x1 <= want.x0 || want.y1 <= want.y0) continue;
        // The canvas that covered most of it last frame keeps it, at the same place and size
        // while it fits (and is not much larger than needed).
        size_t pick = mLayers.size();
        int best = 0;
        for (size_t i = 0; i < mLayers.size(); ++i) {
            const Layer& l = mLayers[i];
            if (taken[i] || !l.shown || l.width <= 0) continue;
            const int o = PixelRect{l.x, l.y, l.x + l.width, l.y + l.height}.overlap(want);
            if (o > best) {
                best = o;
                pick = i;
            }
        }
        PixelRect rect = padded(want, mWidth, mHeight);
        if (pick < mLayers.size()) {
            const Layer& l = mLayers[pick];
            const PixelRect had{l.x, l.y, l.x + l.width, l.y + l.height};
            if (had.contains(want) && want.area() * 3 >= had.area()) rect = had;
        } else {
            for (pick = 0; pick < mLayers.size() && (taken[pick] || mLayers[pick].shown);) ++pick;
            if (pick == mLayers.size()) {
                for (pick = 0; taken[pick];) ++pick;  // boxes <= layers: one is free
            }
        }
        taken[pick] = true;
        Layer& layer = mLayers[pick];
        // A small canvas and its context are made when first needed: a screen that never
        // floats much (the menu runs as one canvas) makes none.
        if (layer.context <= 0) {
            lumorra_layer_make(int(pick));
            if (!makeContext(layer, int(pick))) {
                // No more contexts to be had: everything in the big canvas from now on.
                mLayersOn = false;
                mFullNext = true;
                hideLayers(0);
                return;
            }
        }
        const Rect region(float(rect.x0) / sx, float(rect.y0) / sy, float(rect.x1 - rect.x0) / sx,
                          float(rect.y1 - rect.y0) / sy);
        const uint64_t signature = signatureOf(list, region);
        const int w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
        bool stale = tableFull || !layer.shown || layer.x != rect.x0 || layer.y != rect.y0 ||
                     layer.width != w || layer.height != h || layer.signature != signature;
        for (size_t k = 0; !stale && k < mTableDamage.rects().size(); ++k) {
            stale = meets(mTableDamage.rects()[k], region);
        }
        ++mShown;
        if (!stale) continue;
        const bool placed = layer.shown && layer.x == rect.x0 && layer.y == rect.y0 &&
                            layer.width == w && layer.height == h;
        layer.x = rect.x0;
        layer.y = rect.y0;
        layer.width = w;
        layer.height = h;
        layer.signature = signature;
        layer.shown = true;
        if (!placed) {
            lumorra_layer_place(int(pick), rect.x0 * mCssPerPixel,
                                (mHeight - rect.y1) * mCssPerPixel, w * mCssPerPixel,
                                h * mCssPerPixel, w, h);
        }
        if (drawLayer(layer, int(pick), list, designSize, region)) {
            ++mLayerDraws;
            redrawn += long(w) * h;
        }
    }
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (taken[i] || !mLayers[i].shown) continue;
        lumorra_layer_hide(int(i));
        mLayers[i].shown = false;
    }
    mRedrawnShare = float(redrawn) / float(std::max(1L, long(mWidth) * mHeight));
}

}  // namespace engine
