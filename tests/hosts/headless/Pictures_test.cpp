/*
 * Checks how sprites, nine-slice pictures, labels and buttons turn into textured quads, without a
 * window. The fixture writes small PNG files to a temporary folder, starts a host with that folder
 * as asset root and runs an empty scene. Tests add nodes to the scene and call draw(), which
 * collects the quads the Director would show at that moment. They then compare corners in design
 * units, texture areas in picture pixels, and colours. The clock is not advanced, so changes must
 * show in the very next list.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "hosts/headless/HeadlessHost.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An absolute path outside the asset folder. The label measuring test needs this font to be
// installed on the machine.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An asset folder with one 64 x 32 picture whose left half is red and right half blue.
class PicturesTest : public ::testing::Test {
protected:
    // Order matters: the pictures are written first, then the host starts on their folder, and
    // last the scene is made, since it needs a running host.
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "lumorra-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        mDir = dir;
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which
        // the writes to p[0] to p[3] rely on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 32; ++y) {
            // Rows are stepped by pitch, not by 64 * 4, because SDL may pad them.
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = row + x * 4;
                p[0] = x < 32 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 32 ? 0 : 255;
                p[3] = 255;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (fs::path(mDir) / "panel.png").c_str()), 0);
        // Both pictures hold the same pixels; the button test tells them apart by their source
        // name.
        ASSERT_EQ(IMG_SavePNG(s, (fs::path(mDir) / "pressed.png").c_str()), 0);
        SDL_FreeSurface(s);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the host can read it.
        std::ofstream(fs::path(mDir) / "broken.png") << "not a png";
        HeadlessHost::Options o;
        o.assetRoot = mDir;
        mHost = std::make_unique<HeadlessHost>(o);
        mScene = mHost->runScene(Scene::create());
    }
    // The host goes first, so nothing in the engine still uses the folder when it is deleted.
    void TearDown() override {
        mHost.reset();
        fs::remove_all(mDir);
    }
    // Builds a new list on each call and runs no frame, so two calls differ only by what the test
    // changed in between.
    DrawList draw() {
        DrawList list;
        Director::getInstance().buildDrawList(list);
        return list;
    }
    std::string mDir;
    std::unique_ptr<HeadlessHost> mHost;
    // Owned by the host; valid until TearDown() resets it.
    Scene* mScene = nullptr;
};

}  // namespace

TEST_F(PicturesTest, SpriteShowsItsPictureCentredOnItsPosition) {
    Sprite* s = mScene->addChild(Sprite::create("panel.png"));
    s->setPosition(100, 200);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    const DrawList list = draw();
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = list.quads()[0];
    // The sprite is centred, so half its size goes to each side: 100 - 32 = 68 and 200 - 16 = 184.
    // Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_EQ(q.corners[0], Vec2(68, 184));
    EXPECT_EQ(q.corners[2], Vec2(132, 216));
    EXPECT_EQ(q.uv, Rect(0, 0, 64, 32));
    const Image& pixels = q.texture->getImage();
    EXPECT_EQ(pixels.rgba[0], 255);             // red on the left
    // Four bytes a pixel: pixel 63 ends the first row, and offset 2 within it is blue.
    EXPECT_EQ(pixels.rgba[(63) * 4 + 2], 255);  // blue on the right
    // One texture per file, shared.
    Sprite* again = mScene->addChild(Sprite::create("panel.png"));
    EXPECT_EQ(again->getTexture(), s->getTexture());
}

TEST_F(PicturesTest, MissingOrBrokenPicturesGiveEmptySpritesAndOneLogLineEach) {
    for (const char* file : {"missing.png", "broken.png"}) {
        // Three tries for the same file must leave one log line, so a scene that asks again and
        // again does not flood the log.
        for (int i = 0; i < 3; ++i) {
            Sprite* s = mScene->addChild(Sprite::create(file));
            EXPECT_EQ(s->getContentSize(), Size());
        }
        size_t mentions = 0;
        for (const std::string& line : mHost->logLines()) {
            if (line.find(file) != std::string::npos) ++mentions;
        }
        EXPECT_EQ(mentions, 1u) << file;
    }
    EXPECT_EQ(draw().size(), 0u);
}

TEST_F(PicturesTest, NineSliceKeepsItsBordersWhenStretched) {
    // The inner rectangle starts at (10, 8) and measures 44 x 16, which leaves borders of 10 at
    // the left and right and 8 at the top and bottom of the 64 x 32 picture.
    Scale9Sprite* p = mScene->addChild(
        Scale9Sprite::create("panel.png", Rect(0, 0, 64, 32), Rect(10, 8, 44, 16)));
    p->setAnchorPoint(Vec2(0, 0));
    p->setPreferredSize(Size(200, 100));
    const DrawList list = draw();
    ASSERT_EQ(list.size(), 9u);
    // Bottom-left corner quad: 10 wide, 8 high on screen and in the texture's bottom rows.
    const DrawQuad& corner = list.quads()[0];
    EXPECT_EQ(corner.corners[0], Vec2(0, 0));
    EXPECT_EQ(corner.corners[2], Vec2(10, 8));
    // Texture areas count y from the top, so the bottom rows start at 32 - 8 = 24 although the
    // quad lies at screen y 0.
    EXPECT_EQ(corner.uv, Rect(0, 24, 10, 8));
    // Centre quad stretches.
    const DrawQuad& centre = list.quads()[4];
    EXPECT_EQ(centre.corners[0], Vec2(10, 8));
    // The borders keep their size, so the centre ends at 200 - 10 = 190 and 100 - 8 = 92.
    EXPECT_EQ(centre.corners[2], Vec2(190, 92));
    EXPECT_EQ(centre.uv, Rect(10, 8, 44, 16));
    // Top-right corner.
    const DrawQuad& topRight = list.quads()[8];
    EXPECT_EQ(topRight.corners[2], Vec2(200, 100));
    EXPECT_EQ(topRight.uv, Rect(54, 0, 10, 8));
}

TEST_F(PicturesTest, TintAndCascadedOpacityReachTheDrawList) {
    Node* holder = mScene->addChild(Node::create());
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    Sprite* s = holder->addChild(Sprite::create("panel.png"));
    s->setColor(Color3B(255, 0, 0));
    // Copied, not referenced: the list returned by draw() is gone at the end of this statement.
    const DrawQuad q = draw().quads()[0];
    EXPECT_EQ(q.color.a, 128);
    EXPECT_EQ(q.color.g, 0);
    // Hiding the parent must take the child's quad out of the list as well.
    holder->setVisible(false);
    EXPECT_EQ(draw().size(), 0u);
}

TEST_F(PicturesTest, LabelMeasuresWithTheFontAndRendersWhiteText) {
    Label* shortLabel = mScene->addChild(Label::createWithTTF("Undo", kFont, 40));
    Label* longLabel = mScene->addChild(Label::createWithTTF("Random Deal", kFont, 40));
    EXPECT_GT(shortLabel->getContentSize().width, 40);
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width);
    // The wide tolerance leaves room for small differences in how the font is measured.
    EXPECT_NEAR(shortLabel->getContentSize().height, 47, 10);
    const float before = shortLabel->getContentSize().width;
    shortLabel->setString("Undo Undo");
    // The new width must be there straight after setString(), with no frame in between.
    EXPECT_GT(shortLabel->getContentSize().width, before * 1.5f);

    const DrawList list = draw();
    ASSERT_EQ(list.size(), 2u);
    const Image& text = list.quads()[0].texture->getImage();
    int white = 0;
    for (size_t i = 0; i + 3 < text.rgba.size(); i += 4) {
        // Counts nearly opaque pixels with full red and green; the alpha limit leaves out the soft
        // edges of the letters.
        if (text.rgba[i + 3] > 200 && text.rgba[i] == 255 && text.rgba[i + 1] == 255) ++white;
    }
    EXPECT_GT(white, 50);
}

TEST_F(PicturesTest, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    // As with pictures, a font that fails three times is reported once, and its labels have no
    // size and draw nothing.
    for (int i = 0; i < 3; ++i) {
        Label* l = mScene->addChild(Label::createWithTTF("Hint", "fonts/missing.ttf", 40));
        EXPECT_EQ(l->getContentSize(), Size());
    }
    EXPECT_EQ(draw().size(), 0u);
    size_t mentions = 0;
    for (const std::string& line : mHost->logLines()) {
        if (line.find("missing.ttf") != std::string::npos) ++mentions;
    }
    EXPECT_EQ(mentions, 1u);
}

TEST_F(PicturesTest, NineSliceButtonStretchesShowsItsPressedPictureAndFadesAsAWhole) {
    Button* b = mScene->addChild(Button::create("panel.png", "pressed.png"));
    b->setScale9Enabled(true);
    b->setCascadeOpacityEnabled(true);
    b->setContentSize(Size(200, 80));
    b->setPosition(360, 640);
    b->setOpacity(150);
    DrawList list = draw();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list.quads()[0].texture->getSource(), "panel.png");
    // Centred on (360, 640) with size 200 x 80, the button spans 260 to 460 across and 600 to 680
    // up.
    EXPECT_EQ(list.quads()[0].corners[0], Vec2(260, 600));
    EXPECT_EQ(list.quads()[8].corners[2], Vec2(460, 680));
    for (const DrawQuad& q : list.quads()) EXPECT_EQ(q.color.a, 150);

    // The point (300, 630) lies within that span. The touch is held while the next list is built,
    // since the pressed picture shows only until touchEnded().
    Director::getInstance().touchBegan(Vec2(300, 630));
    list = draw();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list.quads()[0].texture->getSource(), "pressed.png");
    Director::getInstance().touchEnded(Vec2(300, 630));
    EXPECT_EQ(draw().quads()[0].texture->getSource(), "panel.png");
}
