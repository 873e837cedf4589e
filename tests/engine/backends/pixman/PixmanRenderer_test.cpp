// The software renderer's copies: tinted and faded pictures make none, a size seen once is
// scaled on the way exactly as its copy would draw it, the copies stay within their budget,
// and the copies of a scene that has gone are let go.
#include "engine/backends/pixman/PixmanRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"
#include "tests/support/TwoColumnSurround.h"

using namespace engine;

namespace {

constexpr int kFrame = 200;

std::shared_ptr<Texture> card(int w, int h, uint8_t shade) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
            p[0] = uint8_t(shade + x * 3);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t(x ^ y);
            p[3] = corner ? 0 : (x == 0 || y == 0) ? 128 : 255;
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

// An upright quad showing the whole texture in the design box (x, y, w, h), design units
// = pixels, origin bottom left.
DrawQuad quad(const std::shared_ptr<Texture>& texture, float x, float y, float w, float h,
              Color4B color = {255, 255, 255, 255}) {
    DrawQuad q;
    q.texture = texture.get();
    q.corners[0] = Vec2(x, y);
    q.corners[1] = Vec2(x + w, y);
    q.corners[2] = Vec2(x + w, y + h);
    q.corners[3] = Vec2(x, y + h);
    q.uv = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    q.color = color;
    return q;
}

std::vector<uint32_t> pixelsOf(const PixmanRenderer& r) {
    return std::vector<uint32_t>(r.pixels(), r.pixels() + size_t(r.width()) * size_t(r.height()));
}

struct Renderer : ::testing::Test {
    PixmanRenderer renderer;
    const Size design{float(kFrame), float(kFrame)};
    void SetUp() override { renderer.allocateTarget(kFrame, kFrame); }
    void draw(std::initializer_list<DrawQuad> quads) {
        DrawList list;
        for (const DrawQuad& q : quads) list.add(q);
        renderer.render(list, design);
    }
};

TEST_F(Renderer, ASizeSeenOnceIsScaledOnTheWayAsItsCopyDrawsIt) {
    const auto background = card(16, 16, 10);
    const auto face = card(30, 44, 90);
    const Color4B faded{255, 255, 255, 150};
    for (const Color4B color : {Color4B{255, 255, 255, 255}, faded}) {
        SCOPED_TRACE(int(color.a));
        renderer.dropTextures();
        draw({quad(background, 0, 0, 200, 200), quad(face, 21, 33, 71, 97, color)});
        const std::vector<uint32_t> onTheWay = pixelsOf(renderer);
        EXPECT_EQ(renderer.getScaledCopyCount(), 0u);
        draw({quad(background, 0, 0, 200, 200), quad(face, 21, 33, 71, 97, color)});
        EXPECT_EQ(renderer.getScaledCopyCount(), 2u);  // drawn again: now copied
        EXPECT_EQ(pixelsOf(renderer), onTheWay);
    }
}

TEST_F(Renderer, TintsAndFadesMakeNoCopiesOfTheirOwn) {
    const auto face = card(30, 44, 90);
    // A card fading from grey, upright and enlarged, over twenty frames.
    for (int i = 0; i < 20; ++i) {
        const uint8_t grey = uint8_t(100 + i * 7), alpha = uint8_t(120 + i * 6);
        draw({quad(face, 40, 40, 60, 88, Color4B{grey, grey, grey, alpha})});
    }
    EXPECT_EQ(renderer.getScaledCopyCount(), 1u);
    EXPECT_EQ(renderer.getScaledCopyBytes(), size_t(60) * 88 * 4);
}

TEST_F(Renderer, CopiesStayWithinTheirBudget) {
    std::vector<std::shared_ptr<Texture>> faces;
    for (int i = 0; i < 12; ++i) faces.push_back(card(20, 30, uint8_t(i * 20)));
    constexpr size_t kCopy = size_t(40) * 60 * 4;
    renderer.setScaledCopyBudget(5 * kCopy);
    const auto table = [&](size_t count) {
        DrawList list;
        for (size_t i = 0; i < count; ++i) list.add(quad(faces[i], float(i) * 15, 10, 40, 60));
        renderer.render(list, design);
    };
    table(12);
    table(12);
    // What one frame draws is kept, even past the budget...
    EXPECT_EQ(renderer.getScaledCopyCount(), 12u);
    // ...but once fewer are drawn, the least recently drawn go down to the budget.
    table(2);
    EXPECT_EQ(renderer.getScaledCopyBytes(), 5 * kCopy);
    EXPECT_EQ(renderer.getScaledCopyCount(), 5u);
}

TEST_F(Renderer, CopiesOfPicturesThatLeftTheScreenGo) {
    const auto table = card(20, 30, 10), menu = card(25, 25, 200);
    for (int i = 0; i < 5; ++i) draw({quad(table, 0, 0, 200, 200)});
    ASSERT_EQ(renderer.getScaledCopyCount(), 1u);
    // Another scene: within a second the old copy is gone and only the new one is held.
    for (int i = 0; i < 40; ++i) draw({quad(menu, 0, 0, 200, 200)});
    EXPECT_EQ(renderer.getScaledCopyCount(), 1u);
    EXPECT_EQ(renderer.getScaledCopyBytes(), size_t(200) * 200 * 4);
}

TEST_F(Renderer, TheAreaAroundTheViewportIsDrawnOnlyWhenNew) {
    renderer.setViewport({50, 0, 100, 200});
    renderer.setClearColor({9, 8, 7, 255});
    const auto face = card(10, 10, 50);
    const PixelRect whole{0, 0, kFrame, kFrame}, view{50, 0, 100, 200};
    draw({quad(face, 0, 0, 200, 200)});
    EXPECT_EQ(renderer.changedRects(), std::vector<PixelRect>{whole});
    EXPECT_EQ(renderer.pixels()[0], 0xff090807u);
    draw({quad(face, 0, 0, 200, 200)});
    EXPECT_EQ(renderer.changedRects(), std::vector<PixelRect>{view});
    renderer.pictureLost();  // a window uncovered: all of it again
    draw({quad(face, 0, 0, 200, 200)});
    EXPECT_EQ(renderer.changedRects(), std::vector<PixelRect>{whole});
}

TEST_F(Renderer, AroundTheViewportTheSurroundsEdgeCarriesOn) {
    // The frame in the middle third; the surround laid over it, its edge carried outwards.
    renderer.setViewport({50, 0, 100, 200});
    renderer.setClearColor({9, 8, 7, 255});
    renderer.setSurround(testsupport::twoColumnSurround());
    draw({});
    const uint32_t* px = renderer.pixels();
    auto at = [&](int x, int y) { return px[y * kFrame + x] & 0xffffffu; };
    for (int y = 0; y < kFrame; ++y) {
        SCOPED_TRACE(y);
        // The same all across each side (no streaks, nothing of the clear colour) ...
        EXPECT_EQ(at(0, y), at(49, y));
        EXPECT_EQ(at(150, y), at(199, y));
        // ... the left edge's reds on the left, the right edge's blues on the right.
        EXPECT_EQ(at(10, y) & 0x00ffffu, 0u);
        EXPECT_EQ(at(190, y) & 0xffff00u, 0u);
    }
    EXPECT_EQ(at(10, 0), 0x100000u);  // the top row's colour at the top
    EXPECT_EQ(at(10, 199), 0x400000u);
    EXPECT_GT(at(10, 100), at(10, 60));  // and smoothly between
    EXPECT_EQ(at(190, 0), 0x000010u);
    EXPECT_EQ(at(190, 199), 0x000040u);
}

}  // namespace
