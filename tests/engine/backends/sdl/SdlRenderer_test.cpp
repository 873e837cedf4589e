/*
 * Draws into in-memory SDL surfaces and reads pixels back, so placement, colour, blending and
 * scaling are checked without a window. The scene tests build a node tree, let the director turn
 * it into a DrawList and pass that to the renderer; others fill DrawQuads by hand to fix exact
 * corners and texel rectangles. Canvas serves both kinds and converts design points, y up, to
 * pixels, y down. The director is a singleton, so the scene tests reset it before and after each
 * run. The screenshot test calls saveScreenshot instead and loads the PNG back from a temporary
 * folder.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "tests/support/TwoColumnSurround.h"

using namespace engine;

namespace {

constexpr int kSide = 200;  // design area and picture are 200 x 200: one unit, one pixel

// A DrawQuad takes this texture as a bare pointer, so a test that passes texture.get() has to hold
// the returned shared_ptr until rendering is done. The byte count is multiplied as int before the
// cast, which is enough for the small pictures here.
std::shared_ptr<Texture> solid(int w, int h, Color4B c) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w * h * 4));
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = c.r;
        image.rgba[i + 1] = c.g;
        image.rgba[i + 2] = c.b;
        image.rgba[i + 3] = c.a;
    }
    return std::make_shared<Texture>(std::move(image), "solid");
}

// Owns the surface and the renderer drawing into it. The unique_ptr member rules out copies and
// the declared destructor rules out an implicit move, so the surface is freed once.
struct Canvas {
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    explicit Canvas(int w = kSide, int h = kSide) {
        // RGBA32 fixes the order of bytes in memory, not of bits in a word: red is byte 0 on
        // little-endian and big-endian machines alike, and at() relies on that.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SdlRenderer::createForSurface(surface);
    }
    ~Canvas() {
        // Members are destroyed after this body has run, so without the explicit reset the
        // renderer would outlive the surface it draws into.
        renderer.reset();
        SDL_FreeSurface(surface);
    }
    // Pixel at window coordinates (origin top left).
    Color4B at(int x, int y) const {
        // Rows are stepped by pitch, which counts bytes and may be larger than w * 4. There is no
        // range check; x and y must lie inside the surface.
        const uint8_t* p =
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    }
    // Pixel under a design point (origin bottom left).
    Color4B atDesign(Vec2 p, Size design = Size(kSide, kSide)) const {
        // Scales each axis by itself and flips y: on a 200 x 200 canvas the design point (30, 35)
        // reads pixel (30, 165). A point with y = 0 would give row h, one past the last, so p.y
        // has to be above 0 and p.x below the design width.
        const int x = int(std::floor(p.x * float(surface->w) / design.width));
        const int y = int(std::floor((design.height - p.y) * float(surface->h) / design.height));
        return at(x, y);
    }
};

// A scene drawn the way a host draws it: the director's draw list through the renderer.
class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::getInstance();
        d.reset();
        auto view = std::make_unique<View>("test", Size(kSide, kSide));
        // View and design area have the same size, so nothing is scaled and world coordinates can
        // be handed to atDesign() as they are.
        view->setDesignResolutionSize(kSide, kSide, ResolutionPolicy::ExactFit);
        d.setOpenGLView(std::move(view));
        auto scene = Scene::create();
        // Borrowed before ownership moves to the director; tests hang their nodes on it, and it
        // must not be used after the director is reset.
        mScene = scene.get();
        d.runWithScene(std::move(scene));
    }
    void TearDown() override { Director::getInstance().reset(); }

    void draw(Canvas& canvas) {
        DrawList list;
        Director::getInstance().buildDrawList(list);
        canvas.renderer->render(list, Size(kSide, kSide));
    }

    Scene* mScene = nullptr;
};

}  // namespace

// The stretch acts after the turn, so the card becomes a slanted parallelogram. Signs aside, its
// 30-unit edge turns to about (26, 15) and is stretched to (52, 7.5), its 60-unit edge turns to
// (30, 52) and is stretched to (60, 26), and the two no longer meet at a right angle.
TEST_F(SceneRender, RotatedCardInsideStretchedParentLandsWhereItsTransformSays) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f, 0.5f);
    auto card = Sprite::create();
    card->setTexture(solid(30, 60, Color4B{255, 0, 0, 255}));
    card->setRotation(30);
    // Taken before the move below empties the owning pointer; the probes need the card's own
    // transform later.
    Sprite* cardView = card.get();
    parent->addChild(std::move(card));
    mScene->addChild(std::move(parent));

    Canvas canvas;
    draw(canvas);

    // Inside and just outside the card, in its own coordinates (content 30 x 60). A
    // renderer that dropped the shear of rotation-in-stretch (drawing a rotated rectangle
    // or a box) gets some of these wrong.
    struct Probe {
        Vec2 local;
        bool inside;
    };
    // Probes near an edge sit 4 to 6 units inside it or 4 to 5 outside, so rounding or softening
    // along the edge does not decide the result.
    const Probe probes[] = {
        {{15, 30}, true},  {{4, 6}, true},    {{26, 6}, true},   {{26, 54}, true},
        {{4, 54}, true},   {{-4, 30}, false}, {{34, 30}, false}, {{15, -5}, false},
        {{15, 65}, false}, {{-4, -5}, false}, {{34, 65}, false},
    };
    for (const Probe& probe : probes) {
        const Vec2 world = cardView->convertToWorldSpace(probe.local);
        const Color4B pixel = canvas.atDesign(world);
        if (probe.inside) {
            EXPECT_GT(pixel.r, 200) << "local " << probe.local.x << "," << probe.local.y;
        } else {
            EXPECT_LT(pixel.r, 50) << "local " << probe.local.x << "," << probe.local.y;
        }
    }
}

TEST_F(SceneRender, TintDarkensAndOpacityCascades) {
    struct Case {
        const char* what;
        Color3B tint;
        uint8_t parentOpacity;
        bool cascade;
        uint8_t ownOpacity;
        // White times tint times the opacities, each over 255: 128 * 128 / 255 gives 64, and 191 *
        // 128 / 255 gives 96. With cascade off the parent's 128 drops out and 255 remains.
        int expected;        // red channel over black
        float rotation = 0;  // turned quads take the triangle path, upright ones a blit
    };
    // The first two rows must stay plain and tinted, in that order: the closing comparison picks
    // them by position.
    const Case cases[] = {
        {"plain", Color3B::white(), 255, true, 255, 255},
        {"tinted 191", Color3B(191, 191, 191), 255, true, 255, 191},
        {"half-transparent parent cascades", Color3B::white(), 128, true, 255, 128},
        {"both halves multiply", Color3B::white(), 128, true, 128, 64},
        {"no cascade, parent's opacity ignored", Color3B::white(), 128, false, 255, 255},
        {"tint and opacity together", Color3B(191, 191, 191), 128, true, 255, 96},
        {"turned, tinted, cascaded", Color3B(191, 191, 191), 128, true, 255, 96, 45},
        {"turned, plain", Color3B::white(), 255, true, 255, 255, 30},
    };
    // Upright sprites are 20 wide and 22 apart, which leaves a gap of 2. The turned ones reach
    // about 14 from their centre and may touch a neighbour, but not its centre, where the pixel is
    // read. The eighth lands at x = 166, still on the canvas.
    int x = 12;
    std::vector<std::pair<const Case*, Vec2>> placed;
    for (const Case& c : cases) {
        auto parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeOpacityEnabled(c.cascade);
        auto sprite = Sprite::create();
        sprite->setTexture(solid(20, 20, Color4B{255, 255, 255, 255}));
        sprite->setPosition(float(x), 100);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.ownOpacity);
        sprite->setRotation(c.rotation);
        parent->addChild(std::move(sprite));
        mScene->addChild(std::move(parent));
        // The parent stays at the origin, so the sprite's position is also its design point. The
        // stored pointer refers into cases, which outlives placed.
        placed.emplace_back(&c, Vec2(float(x), 100));
        x += 22;
    }
    Canvas canvas;
    draw(canvas);
    for (auto& [c, at] : placed) {
        const Color4B pixel = canvas.atDesign(at);
        EXPECT_NEAR(pixel.r, c->expected, 3) << c->what;
        EXPECT_EQ(pixel.r, pixel.g) << c->what;
    }
    const Color4B plain = canvas.atDesign(placed[0].second);
    const Color4B tinted = canvas.atDesign(placed[1].second);
    EXPECT_LT(tinted.r, plain.r);
}

// The frame takes columns 50 to 149 and leaves a strip of 50 on either side. The draw list is
// empty, so what is read there comes from the surround.
TEST(SdlRenderer, AroundTheFrameTheSurroundsEdgeCarriesOn) {
    Canvas canvas(200, 200);
    canvas.renderer->setFrameRect(Rect(50, 0, 100, 200));
    // Each channel is non-zero on purpose: if the clear colour showed through on the left, green
    // plus blue would be 15 instead of 0.
    canvas.renderer->setClearColor({9, 8, 7, 255});
    canvas.renderer->setSurround(testsupport::twoColumnSurround());
    canvas.renderer->render(DrawList(), Size(100, 200));
    for (int y = 0; y < 200; y += 7) {
        SCOPED_TRACE(y);
        const Color4B left = canvas.at(10, y), right = canvas.at(190, y);
        // The strip's outermost and innermost columns must agree, so the colour changes down the
        // strip but not across it. The slack of 2 in the bounds below allows for rounding between
        // rows.
        EXPECT_EQ(canvas.at(0, y).r, canvas.at(49, y).r);
        EXPECT_EQ(left.g + left.b, 0);
        EXPECT_GE(left.r, 0x10 - 2);
        EXPECT_LE(left.r, 0x40 + 2);
        EXPECT_EQ(right.r + right.g, 0);
        EXPECT_GE(right.b, 0x10 - 2);
    }
    EXPECT_LE(canvas.at(10, 0).r, 0x14);  // the top row's colour at the top
    EXPECT_GE(canvas.at(10, 199).r, 0x3c);
}

TEST(SdlRenderer, DesignAreaIsStretchedOverTheWholeOutputWithYUp) {
    // A 100 x 100 design area on a 300 x 150 picture (both axes stretched independently),
    // a small green quad in the design's bottom-left corner.
    Canvas canvas(300, 150);
    auto texture = solid(4, 4, Color4B{0, 255, 0, 255});
    DrawQuad quad;
    quad.texture = texture.get();
    // The rectangle is in texels, not in fractions of 1: 4 x 4 is this whole texture. Corners run
    // bottom left, bottom right, top right, top left.
    quad.uv = Rect(0, 0, 4, 4);
    quad.corners[0] = Vec2(0, 0);
    quad.corners[1] = Vec2(10, 0);
    quad.corners[2] = Vec2(10, 10);
    quad.corners[3] = Vec2(0, 10);
    DrawList list;
    list.add(quad);
    canvas.renderer->render(list, Size(100, 100));

    EXPECT_EQ(canvas.at(5, 145).g, 255);   // bottom left of the picture
    EXPECT_EQ(canvas.at(25, 140).g, 255);  // 10 design units = 30 px wide, 15 px high
    // The quad ends at column 30 and begins at row 135, so this probe and the next each lie 5
    // pixels beyond one edge.
    EXPECT_EQ(canvas.at(35, 145).g, 0);
    EXPECT_EQ(canvas.at(5, 130).g, 0);
    EXPECT_EQ(canvas.at(5, 5).g, 0);  // not mirrored to the top
}

TEST(SdlRenderer, SourceRectangleSelectsPartOfTheTexture) {
    // Left half red, right half blue; the quad shows only the right half.
    Image image;
    image.width = 8;
    image.height = 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool left = x < 4;
            image.rgba.insert(image.rgba.end(),
                              {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
        }
    }
    Texture texture(std::move(image), "halves");
    DrawQuad quad;
    quad.texture = &texture;
    quad.uv = Rect(4, 0, 4, 4);
    quad.corners[0] = Vec2(0, 0);
    quad.corners[1] = Vec2(200, 0);
    quad.corners[2] = Vec2(200, 200);
    quad.corners[3] = Vec2(0, 200);
    DrawList list;
    list.add(quad);
    Canvas canvas;
    canvas.renderer->render(list, Size(kSide, kSide));
    // Each texel covers 50 pixels. Column 2 samples near texel 4.05, where smoothing that reached
    // outside the rectangle would mix in almost half of red texel 3, far over the limit of 40.
    // Column 197 does the same for wrapping round to texel 0.
    for (int x : {2, 100, 197}) {
        EXPECT_GT(canvas.at(x, 100).b, 200) << x;
        EXPECT_LT(canvas.at(x, 100).r, 40) << x;
    }
}

TEST(SdlRenderer, NeighboursAtFractionalPlacesMeetWithoutAGap) {
    // Three upright pieces sharing edges at x = 10.5 and 23.7, as a stretched nine-slice
    // panel at a fractional position gives.
    auto texture = solid(4, 4, Color4B{255, 255, 255, 255});
    DrawList list;
    // Neighbours take their shared edge from the same array entry, so both round the identical
    // float.
    const float edges[] = {0.4f, 10.5f, 23.7f, 40.2f};
    for (int i = 0; i < 3; ++i) {
        DrawQuad quad;
        quad.texture = texture.get();
        quad.uv = Rect(0, 0, 4, 4);
        quad.corners[0] = Vec2(edges[i], 0.3f);
        quad.corners[1] = Vec2(edges[i + 1], 0.3f);
        quad.corners[2] = Vec2(edges[i + 1], 20.6f);
        quad.corners[3] = Vec2(edges[i], 20.6f);
        list.add(quad);
    }
    Canvas canvas;
    canvas.renderer->render(list, Size(kSide, kSide));
    // Columns 0 and 40 are partly covered and left out. The value must be exactly 255, because a
    // gap or a half-blended seam near column 10 or 23 would come out darker over black.
    for (int x = 1; x < 40; ++x) EXPECT_EQ(canvas.at(x, kSide - 10).r, 255) << x;
}

// The first frame scales the picture directly, the second makes a scaled copy because the size has
// come up again, and the third reuses it. Comparing the first with the third therefore compares
// the two routes.
TEST(SdlRenderer, PictureDrawnAtOneSizeFrameAfterFrameIsScaledOnceAndLooksTheSame) {
    Image image;
    image.width = 8;
    image.height = 4;
    for (int i = 0; i < 32; ++i) {
        const bool left = i % 8 < 4;
        image.rgba.insert(image.rgba.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255),
                                             uint8_t(left ? 255 : 200)});
    }
    Texture texture(std::move(image), "halves");
    DrawQuad quad;
    quad.texture = &texture;
    quad.uv = Rect(0, 0, 8, 4);
    quad.corners[0] = Vec2(10.2f, 10);
    quad.corners[1] = Vec2(110.2f, 10);
    quad.corners[2] = Vec2(110.2f, 60);
    quad.corners[3] = Vec2(10.2f, 60);
    quad.color = Color4B{191, 191, 191, 128};
    DrawList list;
    list.add(quad);

    Canvas canvas;
    // Returns a copy of the pixels, since the next render overwrites the surface. The quad is
    // translucent, so a frame painted over the previous one without clearing would also show up as
    // a difference.
    auto frame = [&] {
        canvas.renderer->render(list, Size(kSide, kSide));
        const auto* p = static_cast<const uint8_t*>(canvas.surface->pixels);
        return std::vector<uint8_t>(p, p + canvas.surface->pitch * canvas.surface->h);
    };
    const auto first = frame();
    EXPECT_EQ(canvas.renderer->getScaledCopyCount(), 0u);
    const auto second = frame();
    EXPECT_EQ(canvas.renderer->getScaledCopyCount(), 1u);
    const auto third = frame();
    EXPECT_EQ(canvas.renderer->getScaledCopyCount(), 1u);
    // Same picture within rounding of the two scaling routes.
    ASSERT_EQ(first.size(), third.size());
    int worst = 0;
    for (size_t i = 0; i < first.size(); ++i)
        worst = std::max(worst, std::abs(first[i] - third[i]));
    EXPECT_LE(worst, 8);
    // x = 30 lies in the red half, which ends at 60.2, and x = 90 in the blue half. Blue is also
    // weakened by its texel alpha of 200: 191 becomes 149, then 74 after the quad's 128.
    EXPECT_NEAR(canvas.atDesign(Vec2(30, 35)).r, 191 * 128 / 255, 3);
    EXPECT_NEAR(canvas.atDesign(Vec2(90, 35)).b, 191 * 200 / 255 * 128 / 255, 3);
}

// Two layers of 100 must give 200. Ordinary blending of opaque quads would leave 100, and the sum
// stays below 255 so that clamping cannot hide an error.
TEST(SdlRenderer, AdditiveQuadsAddTheirLight) {
    auto texture = solid(2, 2, Color4B{100, 0, 0, 255});
    DrawList list;
    for (int i = 0; i < 2; ++i) {
        DrawQuad quad;
        quad.texture = texture.get();
        quad.uv = Rect(0, 0, 2, 2);
        quad.corners[0] = Vec2(0, 0);
        quad.corners[1] = Vec2(50, 0);
        quad.corners[2] = Vec2(50, 50);
        quad.corners[3] = Vec2(0, 50);
        quad.additive = true;
        list.add(quad);
    }
    Canvas canvas;
    canvas.renderer->render(list, Size(kSide, kSide));
    EXPECT_NEAR(canvas.atDesign(Vec2(25, 25)).r, 200, 2);
}

TEST(SdlScreenshot, WritesAPngOfTheFrameSizeAndReportsAnUnwritablePath) {
    const auto dir = std::filesystem::temp_directory_path() / "lumorra_screenshot_test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "shot.png").string();
    auto texture = solid(2, 2, Color4B{0, 0, 255, 255});
    DrawQuad quad;
    quad.texture = texture.get();
    quad.uv = Rect(0, 0, 2, 2);
    quad.corners[0] = Vec2(0, 0);
    // The quad fills the lower 640 of 1280 design units. At 90 x 160 everything shrinks to an
    // eighth, which puts the edge at row 80, well away from the rows read below.
    quad.corners[1] = Vec2(720, 0);
    quad.corners[2] = Vec2(720, 640);
    quad.corners[3] = Vec2(0, 640);
    DrawList list;
    list.add(quad);

    std::string error;
    ASSERT_TRUE(saveScreenshot(list, Size(720, 1280), 90, 160, file, error)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 90);
    EXPECT_EQ(loaded->h, 160);
    // A PNG may load with another pixel layout, so it is converted before bytes are picked by
    // channel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    EXPECT_EQ(pixel(45, 150)[2], 255);  // lower half blue
    EXPECT_EQ(pixel(45, 10)[2], 0);     // upper half black
    EXPECT_EQ(pixel(45, 10)[3], 255);   // opaque
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // Emptied so that the text searched below can come from the failing call alone.
    error.clear();
    EXPECT_FALSE(saveScreenshot(list, Size(720, 1280), 90, 160,
                                (dir / "no such folder" / "shot.png").string(), error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}
