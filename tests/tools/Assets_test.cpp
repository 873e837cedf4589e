// Every asset the game names, loaded through the loaders the game itself uses: the SDL image
// decoder, the property-list reader and particle system, the skeleton player, SDL_ttf and an
// MP3 decoder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KorvaneToast.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Texture.h"
#include "engine/backends/sdl/SdlAudioPlayer.h"
#include "engine/backends/sdl/SdlFontRasteriser.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

std::string assetRoot() {
    const char* root = std::getenv("LUMORRA_ASSETS");
    return root ? root : "";
}

std::string assetPath(const std::string& name) { return assetRoot() + "/" + name; }

engine::Image decode(const std::string& name) {
    engine::Image image;
    engine::SdlImageDecoder decoder;
    decoder.decode(assetPath(name), image);
    return image;
}

struct Pixel {
    int r, g, b, a;
};

Pixel at(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string cardFile(int index) { return "cards_new/poker" + std::to_string(index) + ".png"; }

// The folders of the four looks of the faces (classic first); the back and the pile marker
// are only in the classic one.
const char* const kFaceFolders[] = {"cards_new", "cards_four", "cards_large", "cards_four_large"};

// Face `index` of the look whose folder is `folder`: four inks change only the clubs and the
// diamonds, so a four-ink spade or heart is the two-ink picture of the same corner size.
std::string faceFile(const std::string& folder, int index) {
    const int suit = (index - 1) / 13 + 1;
    std::string in = folder;
    if (suit == 1 || suit == 4) {
        if (folder == "cards_four") in = "cards_new";
        if (folder == "cards_four_large") in = "cards_large";
    }
    return in + "/poker" + std::to_string(index) + ".png";
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(Pixel p) {
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

double contrast(Pixel a, Pixel b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Ink of a corner index: the darkest opaque pixel of the box (the solid inside of the rank's
// strokes), and how many pixels are ink at all.
struct CornerInk {
    Pixel darkest{255, 255, 255, 255};
    long r = 0, g = 0, b = 0, count = 0;
};

CornerInk cornerInk(const engine::Image& card, int x0, int y0, int x1, int y1) {
    CornerInk ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Pixel p = at(card, x, y);
            if (p.a < 255 || p.r + p.g + p.b > 450) continue;  // paper
            ink.r += p.r, ink.g += p.g, ink.b += p.b, ++ink.count;
            if (luminance(p) < luminance(ink.darkest)) ink.darkest = p;
        }
    }
    return ink;
}

TEST(AssetsTest, EveryPictureDecodesAtItsSize) {
    struct Case {
        std::string file;
        int width, height;  // 0: any size, but not empty
    };
    std::vector<Case> cases = {
        {"cards_new/pokerEat.png", 108, 150}, {"load_background.png", 720, 1280},
        {"res_chat_text.png", 64, 64},        {"game_win.png", 0, 0},
        {"stats_panel.png", 64, 64},          {"stats_veil.png", 72, 128},
        {"stats_question.png", 64, 64},       {"spine/tet_ef5.png", 0, 0},
        {"spine/res_stars10.png", 0, 0},      {"particles/iconBich.png", 0, 0},
        {"particles/iconTep.png", 0, 0},      {"particles/iconRo.png", 0, 0},
        {"particles/iconCo.png", 0, 0},       {"spine/orvint/orvint.png", 0, 0},
    };
    // Cards are hit-tested with the back's size, so every face must match it, in every look.
    for (int i = 0; i <= 52; ++i) cases.push_back({cardFile(i), 108, 150});
    for (const char* folder : kFaceFolders)
        for (int i = 1; i <= 52; ++i) cases.push_back({faceFile(folder, i), 108, 150});
    for (const Case& c : cases) {
        const engine::Image image = decode(c.file);
        ASSERT_FALSE(image.empty()) << c.file << " missing or unreadable";
        if (c.width > 0) {
            EXPECT_EQ(image.width, c.width) << c.file;
            EXPECT_EQ(image.height, c.height) << c.file;
        }
    }
}

TEST(AssetsTest, CardsHaveRoundedTransparentCornersAndOpaqueFaces) {
    std::vector<std::string> files;
    for (int i = 0; i <= 52; ++i) files.push_back(cardFile(i));
    for (const char* folder : kFaceFolders)
        for (int i = 1; i <= 52; ++i) files.push_back(faceFile(folder, i));
    for (const std::string& file : files) {
        const engine::Image card = decode(file);
        ASSERT_FALSE(card.empty()) << file;
        for (auto [x, y] : {std::pair{0, 0}, {107, 0}, {0, 149}, {107, 149}})
            EXPECT_EQ(at(card, x, y).a, 0) << "corner of " << file;
        for (auto [x, y] : {std::pair{54, 75}, {10, 75}, {54, 5}, {54, 144}})
            EXPECT_EQ(at(card, x, y).a, 255) << "face of " << file;
    }
    // The pile marker is a place on the felt, not a card: see-through in the middle.
    const engine::Image marker = decode("cards_new/pokerEat.png");
    ASSERT_FALSE(marker.empty());
    EXPECT_LT(at(marker, 20, 20).a, 128);
    EXPECT_EQ(at(marker, 0, 0).a, 0);
}

// Within a look every picture differs; four colours change the clubs and diamonds only
// (spades and hearts keep their classic inks) in either corner size; large corners change
// every face.
TEST(AssetsTest, EveryCardPictureIsDifferent) {
    std::set<std::vector<uint8_t>> all;
    for (const char* folder : kFaceFolders) {
        std::set<std::vector<uint8_t>> seen;
        EXPECT_TRUE(seen.insert(decode(cardFile(0)).rgba).second);
        EXPECT_TRUE(seen.insert(decode("cards_new/pokerEat.png").rgba).second);
        for (int i = 1; i <= 52; ++i) {
            const std::vector<uint8_t> face = decode(faceFile(folder, i)).rgba;
            EXPECT_TRUE(seen.insert(face).second) << folder << " " << i;
            all.insert(face);
        }
    }
    EXPECT_EQ(all.size(), 52u + 26u + 52u + 26u);
}

// The corner index must sit in the top 45 pixels, the strip a fanned column leaves visible,
// and be red for diamonds and hearts, near-black for spades and clubs.
TEST(AssetsTest, CornerIndexIsInTheTopStripInTheSuitsColour) {
    for (int index = 1; index <= 52; ++index) {
        const engine::Image card = decode(cardFile(index));
        ASSERT_FALSE(card.empty()) << index;
        long r = 0, g = 0, b = 0, ink = 0;
        for (int y = 2; y < 45; ++y) {
            for (int x = 2; x < 27; ++x) {
                const Pixel p = at(card, x, y);
                if (p.a < 255 || p.r + p.g + p.b > 450) continue;  // paper
                r += p.r, g += p.g, b += p.b, ++ink;
            }
        }
        ASSERT_GT(ink, 60) << "no corner index on card " << index;
        const bool red = (index - 1) / 13 + 1 >= 3;
        if (red) {
            EXPECT_GT(r, 2 * g) << "card " << index << " should be red";
            EXPECT_GT(r, 2 * b) << "card " << index << " should be red";
        } else {
            EXPECT_LT(r / ink, 90) << "card " << index << " should be black";
        }
    }
}

// Four colours: spades near-black, hearts red, diamonds blue, clubs green, in both corner
// sizes.
TEST(AssetsTest, FourColourCornersAreInTheirSuitsOwnInk) {
    for (const char* folder : {"cards_four", "cards_four_large"}) {
        for (int index = 1; index <= 52; ++index) {
            SCOPED_TRACE(faceFile(folder, index));
            const engine::Image card = decode(faceFile(folder, index));
            ASSERT_FALSE(card.empty());
            const CornerInk ink = cornerInk(card, 2, 2, 27, 30);
            ASSERT_GT(ink.count, 60);
            switch ((index - 1) / 13 + 1) {
                case 1:  // spades
                    EXPECT_LT(ink.r / ink.count, 90);
                    EXPECT_LT(ink.b / ink.count, 90);
                    break;
                case 2:  // clubs
                    EXPECT_GT(ink.g, 2 * ink.r);
                    EXPECT_GT(ink.g, ink.b);
                    break;
                case 3:  // diamonds
                    EXPECT_GT(ink.b, 2 * ink.r);
                    EXPECT_GT(ink.b, ink.g);
                    break;
                default:  // hearts
                    EXPECT_GT(ink.r, 2 * ink.g);
                    EXPECT_GT(ink.r, 2 * ink.b);
                    break;
            }
        }
    }
}

// A large corner shows rank and suit side by side within the top 30 pixels (what a squeezed
// column keeps in sight of each face-up card), with about 1.5 x 1.5 the classic corner's ink,
// and the middle of the card leaves a clear line below it. Only the tails of J and Q reach
// below the strip.
TEST(AssetsTest, LargeCornersFitTheReadableStripAndAreLarger) {
    for (int index = 1; index <= 52; ++index) {
        SCOPED_TRACE(index);
        const int rank = (index - 1) % 13 + 1;
        const engine::Image classic = decode(faceFile("cards_new", index));
        const engine::Image large = decode(faceFile("cards_large", index));
        ASSERT_FALSE(classic.empty());
        ASSERT_FALSE(large.empty());
        const CornerInk small = cornerInk(classic, 2, 2, 26, 46);
        const CornerInk big = cornerInk(large, 2, 2, 70, 31);
        EXPECT_GT(big.count, small.count * 18 / 10);
        EXPECT_LT(big.count, small.count * 3);
        if (rank != 11 && rank != 12) {
            EXPECT_EQ(cornerInk(large, 2, 31, 36, 33).count, 0);
        }
        int right = 0;
        for (int x = 2; x < 70; ++x)
            if (cornerInk(large, x, 2, x + 1, 31).count > 0) right = x;
        EXPECT_GT(right, 36) << "the suit stands beside the rank";
    }
}

// WCAG: the corner indices are text (4.5 : 1 against the paper they stand on, at the top
// and, turned, at the bottom, where the paper is darker), and a card's edge is its paper
// against the felt (3 : 1 against the felt's lightest pixel).
TEST(AssetsTest, CornerIndicesAndCardEdgesMeetContrast) {
    const engine::Image felt = decode("load_background.png");
    ASSERT_FALSE(felt.empty());
    Pixel lightestFelt{0, 0, 0, 255};
    for (int y = 0; y < felt.height; ++y)
        for (int x = 0; x < felt.width; ++x)
            if (luminance(at(felt, x, y)) > luminance(lightestFelt)) lightestFelt = at(felt, x, y);
    for (const char* folder : kFaceFolders) {
        double worstText = 99, worstEdge = 99;
        for (int index = 1; index <= 52; ++index) {
            SCOPED_TRACE(faceFile(folder, index));
            const engine::Image card = decode(faceFile(folder, index));
            ASSERT_FALSE(card.empty());
            const Pixel paperTop = at(card, 54, 4), paperBottom = at(card, 54, 146);
            const CornerInk top = cornerInk(card, 2, 2, 30, 30);
            const CornerInk bottom = cornerInk(card, 78, 120, 106, 148);
            ASSERT_GT(top.count, 0);
            ASSERT_GT(bottom.count, 0);
            worstText = std::min({worstText, contrast(top.darkest, paperTop),
                                  contrast(bottom.darkest, paperBottom)});
            // The paper along the edge, just inside the outline.
            for (Pixel edge :
                 {at(card, 54, 2), at(card, 54, 147), at(card, 2, 75), at(card, 105, 75)})
                worstEdge = std::min(worstEdge, contrast(edge, lightestFelt));
        }
        std::printf("%-17s index text %.2f : 1, card edge against the felt %.2f : 1\n", folder,
                    worstText, worstEdge);
        EXPECT_GE(worstText, 4.5) << folder;
        EXPECT_GE(worstEdge, 3.0) << folder;
    }
}

// Every text of the game is white: on the button panel (its whole stretchable band), on the
// felt where labels and titles stand (the top quarter: counters, screen titles), and in a
// toast, whose panel lets whatever lies beneath show through: the felt or a card's paper.
TEST(AssetsTest, WhiteTextMeetsContrastOnPanelsFeltAndToasts) {
    const engine::Image panel = decode("res_chat_text.png");
    const engine::Image felt = decode("load_background.png");
    const engine::Image paper = decode(cardFile(1));
    ASSERT_FALSE(panel.empty());
    ASSERT_FALSE(felt.empty());
    ASSERT_FALSE(paper.empty());
    const Pixel white{255, 255, 255, 255};
    auto lightest = [](const engine::Image& image, int x0, int y0, int x1, int y1) {
        Pixel best{0, 0, 0, 255};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (luminance(at(image, x, y)) > luminance(best)) best = at(image, x, y);
        return best;
    };
    auto over = [](Pixel top, int alpha, Pixel below) {
        auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
        return Pixel{mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
    };
    const Pixel panelLight = lightest(panel, 10, 10, 54, 54);
    const Pixel feltLight = lightest(felt, 0, 0, felt.width, 320);
    const Pixel feltMiddle = lightest(felt, 0, 0, felt.width, felt.height);
    const Pixel paperLight = lightest(paper, 20, 60, 88, 90);
    const double onPanel = contrast(white, panelLight);
    const double onFelt = contrast(white, feltLight);
    const int opacity = KorvaneToast::kPanelOpacity;
    const double toastOnFelt = contrast(white, over(panelLight, opacity, feltMiddle));
    const double toastOnCard = contrast(white, over(panelLight, opacity, paperLight));
    std::printf(
        "white text: on a button %.2f : 1, on the felt %.2f : 1, in a toast over the felt "
        "%.2f : 1, over a card %.2f : 1\n",
        onPanel, onFelt, toastOnFelt, toastOnCard);
    EXPECT_GE(onPanel, 4.5);
    EXPECT_GE(onFelt, 4.5);
    EXPECT_GE(toastOnFelt, 4.5);
    EXPECT_GE(toastOnCard, 4.5);
}

TEST(AssetsTest, PanelCornersAreRoundAndItsCentreStretchesEvenly) {
    const engine::Image panel = decode("res_chat_text.png");
    ASSERT_EQ(panel.width, 64);
    EXPECT_EQ(at(panel, 0, 0).a, 0);
    EXPECT_EQ(at(panel, 63, 63).a, 0);
    // Inside the stretchable centre (10, 10, 44, 44) every column looks the same, so
    // stretching it sideways shows no seams.
    for (int y = 10; y < 54; ++y) {
        const Pixel ref = at(panel, 10, y);
        EXPECT_EQ(ref.a, 255);
        for (int x = 11; x < 54; ++x) {
            const Pixel p = at(panel, x, y);
            EXPECT_LE(std::abs(p.r - ref.r) + std::abs(p.g - ref.g) + std::abs(p.b - ref.b), 3)
                << x << "," << y;
        }
    }
}

class AssetsHostTest : public ::testing::Test {
protected:
    HeadlessHost mHost;
};

TEST_F(AssetsHostTest, ParticleBurstHasWhatTheSystemNeedsAndEnds) {
    engine::ValueMap map = engine::Director::getInstance().getFileUtils().getValueMapFromFile(
        "particles/effectBai.plist");
    ASSERT_FALSE(map.empty()) << "particle description missing or malformed";
    for (const char* key : {"maxParticles",
                            "duration",
                            "emitterType",
                            "angle",
                            "angleVariance",
                            "speed",
                            "speedVariance",
                            "gravityx",
                            "gravityy",
                            "particleLifespan",
                            "particleLifespanVariance",
                            "startParticleSize",
                            "startParticleSizeVariance",
                            "finishParticleSize",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "finishColorRed",
                            "finishColorGreen",
                            "finishColorBlue",
                            "finishColorAlpha",
                            "rotationStart",
                            "rotationEnd",
                            "sourcePositionx",
                            "sourcePositiony",
                            "sourcePositionVariancex",
                            "sourcePositionVariancey",
                            "radialAcceleration",
                            "tangentialAcceleration",
                            "blendFuncSource",
                            "blendFuncDestination",
                            "textureFileName",
                            "textureImageData"})
        EXPECT_TRUE(map.count(key)) << "particle description lacks " << key;
    EXPECT_EQ(map["emitterType"], "0");
    const double duration = std::atof(map["duration"].c_str());
    EXPECT_GT(duration, 0.0) << "a burst must stop emitting";
    EXPECT_LE(duration, 0.5);

    map.erase("textureImageData");
    std::unique_ptr<engine::ParticleSystemQuad> system = engine::ParticleSystemQuad::create(map);
    ASSERT_TRUE(system);
    size_t most = 0;
    for (int frame = 0; frame < 180; ++frame) {
        system->update(1.0f / 60);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_GT(most, 10u);
    EXPECT_FALSE(system->isActive()) << "the burst is still emitting after 3 s";
    EXPECT_EQ(system->getParticleCount(), 0u) << "particles still alive after 3 s";
}

TEST_F(AssetsHostTest, SuitParticlePicturesLoadThroughTheTextureCache) {
    for (const char* name :
         {"particles/iconBich.png", "particles/iconTep.png", "particles/iconRo.png",
          "particles/iconCo.png", "spine/tet_ef5.png", "spine/res_stars10.png", "game_win.png"})
        EXPECT_TRUE(engine::Director::getInstance().getTextureCache().addImage(name)) << name;
}

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds bounds(const engine::DrawList& list) {
    Bounds b;
    for (const engine::DrawQuad& q : list.quads()) {
        for (const engine::Vec2& c : q.corners) {
            b.minX = std::min(b.minX, c.x), b.maxX = std::max(b.maxX, c.x);
            b.minY = std::min(b.minY, c.y), b.maxY = std::max(b.maxY, c.y);
        }
    }
    return b;
}

engine::DrawList drawn(const engine::SkeletonAnimation& skeleton) {
    engine::DrawList list;
    skeleton.draw(list, engine::AffineTransform::identity(), engine::Color4B{});
    return list;
}

TEST_F(AssetsHostTest, MascotPlaysItsLoopingAnimationAtMenuSize) {
    // The menu shows it at scale 0.9.
    auto skeleton = engine::SkeletonAnimation::createWithJsonFile(
        "spine/orvint/orvint.json", "spine/orvint/orvint.atlas", 0.9f);
    ASSERT_TRUE(skeleton);
    ASSERT_TRUE(skeleton->setSkin("default"));
    ASSERT_TRUE(skeleton->setAnimation(0, "animation", true));

    const engine::DrawList start = drawn(*skeleton);
    ASSERT_EQ(start.size(), 7u) << "every slot shows its region";
    for (const engine::DrawQuad& q : start.quads()) {
        ASSERT_NE(q.texture, nullptr);
        EXPECT_GT(q.uv.size.width, 0);
    }
    const Bounds b = bounds(start);
    EXPECT_GE(b.maxY - b.minY, 150) << "too small beside the menu buttons";
    EXPECT_LE(b.maxY - b.minY, 220);
    EXPECT_LE(b.maxX - b.minX, 200);
    EXPECT_NEAR(b.minY, 0, 12) << "the mascot stands on its origin";

    // It moves, and after one whole loop (1 s) it is back in its first pose.
    for (int i = 0; i < 15; ++i) skeleton->update(1.0f / 60);
    const engine::DrawList quarter = drawn(*skeleton);
    float moved = 0;
    for (size_t i = 0; i < start.size(); ++i)
        for (int c = 0; c < 4; ++c)
            moved = std::max(
                moved, std::abs(quarter.quads()[i].corners[c].y - start.quads()[i].corners[c].y));
    EXPECT_GT(moved, 4.0f);
    for (int i = 0; i < 45; ++i) skeleton->update(1.0f / 60);
    const engine::DrawList loop = drawn(*skeleton);
    for (size_t i = 0; i < start.size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(loop.quads()[i].corners[c].y, start.quads()[i].corners[c].y, 0.5f);
    for (const std::string& line : mHost.logLines()) ADD_FAILURE() << "log: " << line;
}

TEST(AssetsTest, FontRendersTextAndHasTheFourSuits) {
    const std::string font = assetPath("fonts/architep.ttf");
    engine::SdlFontRasteriser rasteriser;
    const engine::Size size = rasteriser.measure(font, 40, "Basic Mode");
    EXPECT_GT(size.width, 100);
    EXPECT_GT(size.height, 30);
    engine::Image image;
    EXPECT_TRUE(rasteriser.render(font, 36, "No hint!", image));
    EXPECT_FALSE(image.empty());

    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    TTF_Font* f = TTF_OpenFont(font.c_str(), 24);
    ASSERT_NE(f, nullptr);
    // Every character the game writes with it: counters, buttons, menu and toasts.
    for (char c : std::string("ScoreTimMvsUndHiRaWgDlBckpS1234567890 :!Exitf"))
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, Uint32(c))) << c;
    TTF_CloseFont(f);
}

struct Decoded {
    int sampleRate = 0, channels = 0;
    std::vector<short> samples;
};

// Decodes a whole MP3 file with LAME's decoder; no samples when it is not MP3.
Decoded decodeMp3(const std::string& path) {
    Decoded out;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return out;
    hip_t hip = hip_decode_init();
    std::vector<short> left(1152 * 8), right(1152 * 8);
    mp3data_struct info{};
    size_t offset = 0;
    const size_t chunk = 512;
    bool more = true;
    while (more) {
        const size_t n = std::min(chunk, bytes.size() - offset);
        int got =
            hip_decode1_headers(hip, bytes.data() + offset, n, left.data(), right.data(), &info);
        offset += n;
        // Drain what the decoder holds before feeding more.
        while (got > 0) {
            out.samples.insert(out.samples.end(), left.begin(), left.begin() + got);
            got = hip_decode1_headers(hip, nullptr, 0, left.data(), right.data(), &info);
        }
        if (got < 0) out.samples.clear(), more = false;
        if (offset >= bytes.size()) more = false;
    }
    if (info.header_parsed) {
        out.sampleRate = info.samplerate;
        out.channels = info.stereo;
    }
    hip_decode_exit(hip);
    return out;
}

TEST(AssetsTest, SoundsAreShortCleanMonoMp3) {
    for (const char* name :
         {"_click", "_gameover", "_win", "_jump", "_coins", "_fail", "_rolation", "_next"}) {
        const std::string file = assetPath(std::string("sounds/") + name + ".mp3");
        const Decoded d = decodeMp3(file);
        ASSERT_FALSE(d.samples.empty()) << file << " missing or not MP3";
        EXPECT_EQ(d.sampleRate, 44100) << name;
        EXPECT_EQ(d.channels, 1) << name;
        EXPECT_LT(d.samples.size(), size_t(44100)) << name << " is not under 1 s";
        int peak = 0;
        for (short s : d.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32000) << name << " clips";
        EXPECT_GT(peak, 8000) << name << " is too quiet";
    }
}

TEST(AssetsTest, SoundsLoadThroughTheAudioPlayer) {
    // No sound card is needed: SDL's dummy driver mixes into nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto player = std::make_unique<engine::SdlAudioPlayer>();
    if (!player->ensureDevice()) GTEST_SKIP() << "no SDL audio driver available";
    for (const char* name :
         {"_click", "_gameover", "_win", "_jump", "_coins", "_fail", "_rolation", "_next"})
        EXPECT_GE(player->play2d(assetPath(std::string("sounds/") + name + ".mp3"), false, 1.0f), 0)
            << name;
}

}  // namespace
