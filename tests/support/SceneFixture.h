#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"
#include "table/KVGameScene.h"

namespace scenetest {

// The first `count` pile texts joined by "#" as a stored row; missing ones are empty.
inline std::string joinRow(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += '#';
        if (i < parts.size()) out += parts[i];
    }
    return out;
}

inline std::vector<int> indicesOf(const std::vector<KVCard*>& pile) {
    std::vector<int> out;
    for (const KVCard* card : pile) out.push_back(card->getIndex());
    return out;
}

// A frame shape the screen tests run a game on.
struct Screen {
    const char* name;
    engine::Size frame;
};

inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
inline std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    return info.param.name;
}
// Phones taller than the design shape: the table is shifted and squashed vertically.
inline auto tallScreens() {
    return ::testing::Values(Screen{"w1080_h1920", {1080, 1920}},
                             Screen{"w1080_h2160", {1080, 2160}});
}
// Wider than the design shape: the table is squeezed sideways around its middle.
inline auto wideScreens() {
    return ::testing::Values(Screen{"tablet_1536x2048", {1536, 2048}},
                             Screen{"window_1000x1000", {1000, 1000}});
}

// Every shape above and the design shape itself, with the tallest phones' 20:9.
inline auto everyScreen() {
    return ::testing::Values(
        Screen{"w720_h1280", {720, 1280}}, Screen{"w1080_h1920", {1080, 1920}},
        Screen{"w1080_h2160", {1080, 2160}}, Screen{"w1080_h2400", {1080, 2400}},
        Screen{"tablet_1536x2048", {1536, 2048}}, Screen{"window_1000x1000", {1000, 1000}});
}

// Whether any part of `card` shows on the screen: the design area 720 x 1280, which every
// screen shows in full (in scene coordinates).
inline bool showsOnScreen(const KVCard* card) {
    if (!card->isVisible()) return false;
    const engine::Rect box = card->getBoundingBox();
    return box.getMaxX() > 0 && box.getMinX() < 720 && box.getMaxY() > 0 && box.getMinY() < 1280;
}

// The screens the long-column tests name: the design shape and the two tall phones.
inline auto designAndTallScreens() {
    return ::testing::Values(Screen{"w720_h1280", {720, 1280}}, Screen{"w1080_h1920", {1080, 1920}},
                             Screen{"w1080_h2160", {1080, 2160}});
}

// The top of the frame's button row, in scene coordinates: the highest of its buttons.
inline float buttonRowTop(const engine::Node* scene) {
    float top = 0;
    for (const engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<const engine::Button*>(child)) {
            top = std::max(top, child->getBoundingBox().getMaxY());
        }
    }
    return top;
}

// What every game's scene fixture holds: a headless host with a fixed seed, the scene under
// test (owned by the host) and the frame's Undo and Hint buttons.
template <class Scene>
class SceneFixture : public ::testing::Test {
public:
    void TearDown() override {
        scene = nullptr;
        host.reset();
    }

    void makeHost(std::optional<unsigned> seed, engine::Size frame = {720, 1280}) {
        HeadlessHost::Options options;
        options.frameSize = frame;
        options.seed = seed;
        host = std::make_unique<HeadlessHost>(options);
    }

    // A table stated in one line: the scene built afresh and its piles laid from their texts
    // through the game's own load path, with no store involved, for example Klondike's
    // lay({{"7Cols", "13:1#26:0,47:1#####"}, {"ViewHiden", "4,5"}}). As in a stored game, a
    // row names every pile of its kind ("#" between them) or is read as damaged and left out.
    Scene* lay(const KVGameScene::PileTexts& texts) {
        if (!host) makeHost(11);
        auto built = std::make_unique<Scene>();
        scene = built.get();
        EXPECT_TRUE(built->init());
        host->runScene(std::move(built));
        scene->layPosition(texts);
        return scene;
    }

    // Taps Undo and gives the cards `settle` seconds to land.
    void pressUndo(double settle) {
        host->tap({650, 50});
        host->advance(settle);
    }
    // Taps Hint and runs one frame, so the hint has started but not moved yet.
    void pressHint() {
        host->tap({550, 50});
        host->step();
    }
    int undoOpacity() const { return scene->mButtonUndo->getOpacity(); }
    int hintOpacity() const { return scene->mButtonHint->getOpacity(); }

    std::unique_ptr<HeadlessHost> host;
    Scene* scene = nullptr;
};

}  // namespace scenetest
