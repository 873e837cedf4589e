/*
 * Writes a tiny skeleton, atlas and page image to a temporary folder, loads them through the
 * Director's file and image services, and compares the drawn quads with positions worked out by
 * hand. The skeleton JSON supplies bones, attachments and animation, and the atlas supplies the
 * picture region each attachment shows. Tests set a skin or animation, advance it with update(),
 * then read the pose through quads(). The last test needs no files and parses atlas text alone.
 */
#include "engine/SkeletonAnimation.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SkeletonAtlas.h"
#include "engine/backends/sdl/SdlImageDecoder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two bones: "root" and "arm" (at (10, 0), turned 90 degrees counter-clockwise). The body
// picture hangs on the root, a 4 x 4 hand 5 units along the arm. The animation turns the arm
// a further 90 degrees and lifts it 20 units over one second.
const char* kSkeleton = R"({
  "skeleton": {"hash": "fixture", "width": 40, "height": 40},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 90, "length": 12}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "red"},
    {"name": "hand", "bone": "arm", "attachment": "green"}
  ],
  "skins": {
    "default": {
      "body": {"red": {"width": 20, "height": 10}},
      "hand": {"green": {"x": 5, "width": 4, "height": 4}}
    },
    "wide": {"body": {"red": {"width": 40, "height": 10}}}
  },
  "animations": {
    "animation": {
      "bones": {
        "arm": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 20}]
        }
      }
    }
  }
})";

// Two 8 x 8 regions side by side on one page. The attachments in the skeleton have other sizes,
// which shows whether the drawn size comes from the skeleton and the uv from the atlas.
const char* kAtlas = R"(
fixture.png
size: 16,8
format: RGBA8888
filter: Linear,Linear
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
green
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// The temporary stream closes at the end of the statement, so the file is complete when this
// returns.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The midpoint of opposite corners, which stays the centre however the quad is turned.
Vec2 centre(const DrawQuad& q) { return (q.corners[0] + q.corners[2]) * 0.5f; }

class Skeleton : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        mDir = fs::temp_directory_path() / ("lumorra_skeleton_" + std::to_string(::getpid()));
        fs::create_directories(mDir / "spine");
        write(mDir / "spine" / "fixture.json", kSkeleton);
        write(mDir / "spine" / "fixture.atlas", kAtlas);
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        // The whole page is filled red, then the right half is painted over in green, matching the
        // atlas regions.
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 0, 0, 255));
        SDL_Rect right{8, 0, 8, 8};
        SDL_FillRect(page, &right, SDL_MapRGBA(page->format, 0, 255, 0, 255));
        IMG_SavePNG(page, (mDir / "spine" / "fixture.png").c_str());
        SDL_FreeSurface(page);

        Director& d = Director::getInstance();
        d.reset();
        // The root and decoder are installed after the reset, so that it cannot undo them. The
        // relative paths in load() depend on this root.
        d.getFileUtils().setAssetRoot(mDir.string());
        d.setImageDecoder(std::make_unique<SdlImageDecoder>());
        setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        // The sink captures the fixture, so it is cleared before the fixture goes away.
        setLogSink({});
        Director::getInstance().reset();
        fs::remove_all(mDir);
    }

    std::unique_ptr<SkeletonAnimation> load(float scale = 1) {
        return SkeletonAnimation::createWithJsonFile("spine/fixture.json", "spine/fixture.atlas",
                                                     scale);
    }
    static std::vector<DrawQuad> quads(const SkeletonAnimation& s) {
        DrawList list;
        // The transform only shifts by (100, 200), so expected positions are skeleton coordinates
        // plus that offset.
        s.draw(list, AffineTransform{1, 0, 0, 1, 100, 200}, Color4B{255, 255, 255, 255});
        return list.quads();
    }

    fs::path mDir;
    std::vector<std::string> mLog;
};

}  // namespace

TEST_F(Skeleton, SetupPoseDrawsEachSlotsRegionWhereItsBonesPut) {
    auto skeleton = load();
    ASSERT_NE(skeleton, nullptr);
    const auto q = quads(*skeleton);
    ASSERT_EQ(q.size(), 2u);  // slots in order: body, then hand
    EXPECT_EQ(q[0].uv, Rect(0, 0, 8, 8));
    EXPECT_EQ(q[1].uv, Rect(8, 0, 8, 8));
    ASSERT_NE(q[0].texture, nullptr);
    EXPECT_EQ(q[0].texture->getPixelsWide(), 16);

    EXPECT_NEAR(centre(q[0]).x, 100, 1e-4);
    // 20 wide as the attachment says, not 8 as in the atlas.
    EXPECT_NEAR(q[0].corners[1].x - q[0].corners[0].x, 20, 1e-4);
    // Hand: 5 units along the arm, which points up; its bottom-left corner turned with it.
    EXPECT_NEAR(centre(q[1]).x, 110, 1e-4);
    EXPECT_NEAR(centre(q[1]).y, 205, 1e-4);
    // Unrotated, the corner is (5 - 2, -2) = (3, -2) along the arm. A quarter turn
    // counter-clockwise makes it (2, 3), and the bone at (110, 200) brings it to (112, 203).
    EXPECT_NEAR(q[1].corners[0].x, 112, 1e-4);
    EXPECT_NEAR(q[1].corners[0].y, 203, 1e-4);
}

TEST_F(Skeleton, AnimationInterpolatesLoopsAndFollowsTheTimeScale) {
    struct Case {
        float timeScale;
        float seconds;
        float animTime;  // where the animation should be
    };
    // The animation lasts one second, so time wraps there: 1.25 s gives 0.25, and 5 s at scale 0.4
    // makes two full loops and gives 0.
    const Case cases[] = {
        {1, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1, 1.25f, 0.25f}, {0.4f, 5.0f, 0.0f}};
    for (const Case& c : cases) {
        auto skeleton = load();
        ASSERT_TRUE(skeleton->setAnimation(0, "animation", true));
        skeleton->setTimeScale(c.timeScale);
        // Ten small steps instead of one, so the time must add up across updates.
        for (int i = 0; i < 10; ++i) skeleton->update(c.seconds / 10);
        const auto q = quads(*skeleton);
        ASSERT_EQ(q.size(), 2u);
        // The keyed angle is added to the arm's own 90 degrees. At 0.5 the arm points at 135
        // degrees.
        const float angle = (90 + 90 * c.animTime) * 3.14159265f / 180;
        // The translation follows the root's axes and not the turned arm's: at 0.5 the bone has
        // gone straight up to (110, 210), and the hand sits near (106.5, 213.5).
        const Vec2 bone(110, 200 + 20 * c.animTime);
        const Vec2 expected = bone + Vec2(std::cos(angle), std::sin(angle)) * 5;
        EXPECT_NEAR(centre(q[1]).x, expected.x, 1e-3) << c.timeScale << " " << c.seconds;
        EXPECT_NEAR(centre(q[1]).y, expected.y, 1e-3) << c.timeScale << " " << c.seconds;
    }
}

TEST_F(Skeleton, SkinsScaleAndUnknownNames) {
    auto skeleton = load();
    // Unknown names are reported through the return value, and the skeleton stays usable for the
    // calls below.
    EXPECT_FALSE(skeleton->setSkin("nope"));
    EXPECT_FALSE(skeleton->setAnimation(0, "nope", true));
    ASSERT_TRUE(skeleton->setSkin("wide"));
    auto q = quads(*skeleton);
    ASSERT_EQ(q.size(), 2u);  // the hand is not in "wide": the default skin's is used
    EXPECT_NEAR(q[0].corners[1].x - q[0].corners[0].x, 40, 1e-4);

    auto doubled = load(2);
    q = quads(*doubled);
    ASSERT_EQ(q.size(), 2u);
    // The scale applies to bone offsets and attachments alike: 100 + 2 * 10 = 120, 200 + 2 * 5 =
    // 210, and the hand's edge is 2 * 4 = 8.
    EXPECT_NEAR(centre(q[1]).x, 120, 1e-4);
    EXPECT_NEAR(centre(q[1]).y, 210, 1e-4);
    EXPECT_NEAR(q[1].corners[0].distance(q[1].corners[1]), 8, 1e-4);
}

TEST_F(Skeleton, MissingOrMalformedFilesGiveAnEmptyNodeAndOneLogLine) {
    write(mDir / "spine" / "broken.json", "{\"bones\": [");
    write(mDir / "spine" / "nobones.json", "{\"slots\": []}");
    write(mDir / "spine" / "orphan.json", R"({"bones": [{"name": "a", "parent": "missing"}]})");
    // In turn: no such file, JSON cut off in the middle, no bone list, and a bone whose parent
    // does not exist. The atlas is valid each time, so the skeleton file is the only cause.
    for (const char* file :
         {"spine/absent.json", "spine/broken.json", "spine/nobones.json", "spine/orphan.json"}) {
        mLog.clear();
        auto skeleton = SkeletonAnimation::createWithJsonFile(file, "spine/fixture.atlas", 1);
        // Loading never answers null for these; callers get a node on which the later calls do
        // nothing.
        ASSERT_NE(skeleton, nullptr) << file;
        EXPECT_FALSE(skeleton->setAnimation(0, "animation", true)) << file;
        skeleton->update(0.1f);
        EXPECT_TRUE(quads(*skeleton).empty()) << file;
        // Checked last, so it also shows that the animation, update and draw calls added no lines
        // of their own.
        ASSERT_EQ(mLog.size(), 1u) << file;
        EXPECT_NE(mLog[0].find(file), std::string::npos) << mLog[0];
    }
}

TEST(SkeletonAtlasText, ReadsRegionsOfSeveralPagesAndTrimmedOffsets) {
    Director::getInstance().reset();
    SkeletonAtlas atlas;
    // No page images exist for this test, so parsing has to succeed from the text alone. A blank
    // line ends a page, and the next line names a new one.
    ASSERT_TRUE(atlas.parse(R"(
one.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
a
  rotate: false
  xy: 1, 2
  size: 3, 4
  orig: 10, 12
  offset: 5, 6
  index: -1

two.png
size: 32,32
format: RGBA8888
filter: Nearest,Nearest
repeat: none
b
  bounds: 7, 8, 9, 10
turned
  rotate: true
  xy: 0, 0
  size: 4, 4
)",
                            "nowhere"));
    const auto* a = atlas.find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 2);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->origWidth, 10);
    EXPECT_EQ(a->offsetY, 6);
    const auto* b = atlas.find("b");
    ASSERT_NE(b, nullptr);
    // The short form lists x, y, width and height on one line, so 9 is the third number.
    EXPECT_EQ(b->width, 9);
    EXPECT_EQ(atlas.find("turned"), nullptr);  // rotated packing is refused, not drawn wrong
    EXPECT_EQ(atlas.find("two.png"), nullptr);
    // Just a and b: the refused region and the page names are not counted.
    EXPECT_EQ(atlas.size(), 2u);
    Director::getInstance().reset();
}
