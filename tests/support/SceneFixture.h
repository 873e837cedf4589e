#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"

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
