#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "spider/SolitaireScene2.h"
#include "spider/SolitaireScene3.h"
#include "spider/SolitaireScene4.h"
#include "tests/support/SceneFixture.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

namespace spidertest {

inline std::unique_ptr<SpiderScene> makeScene(const SpiderVariant& v) {
    const std::string name = v.sceneName;
    if (name == "SolitaireScene2") return std::make_unique<SolitaireScene2>();
    if (name == "SolitaireScene3") return std::make_unique<SolitaireScene3>();
    return std::make_unique<SolitaireScene4>();
}

using scenetest::joinRow;

// A stored game, written under the member's keys before the scene is built.
struct Stored {
    std::vector<std::string> goals;  // up to 8 foundations, "13,12,...,1"
    std::vector<std::string> stock;  // up to 5 piles
    std::vector<std::string> cols;   // up to 10 columns, "idx:flag,..."
    int score = 0;
    int moves = 0;
    int seconds = 0;
};

// The 13 indices of a full foundation of `suit`, king first.
inline std::string fullGoal(int suit) {
    std::string out;
    for (int rank = 13; rank >= 1; --rank) {
        if (rank < 13) out += ',';
        out += std::to_string((suit - 1) * 13 + rank);
    }
    return out;
}

// A column text of face-up cards of `suit` from rank `high` down to `low`.
inline std::string openRun(int suit, int high, int low) {
    std::string out;
    for (int rank = high; rank >= low; --rank) {
        if (!out.empty()) out += ',';
        out += std::to_string((suit - 1) * 13 + rank) + ":1";
    }
    return out;
}

inline const SpiderVariant* kMembers[] = {&spider::kOneSuit, &spider::kTwoSuits,
                                          &spider::kFourSuits};

class SpiderFixture : public scenetest::SceneFixture<SpiderScene> {
protected:
    void makeHost(std::optional<unsigned> seed = 7) { SceneFixture::makeHost(seed); }

    static void store(const SpiderVariant& v, const Stored& s) {
        auto& settings = engine::Director::getInstance().getSettings();
        auto key = [&v](const char* stem) { return std::string(stem) + v.keySuffix; };
        settings.setBoolForKey(key("kKeyPlaying"), true);
        settings.setStringForKey(key("kKeyGoals"), joinRow(s.goals, 8));
        settings.setStringForKey(key("kKeyViewHiden"), joinRow(s.stock, 5));
        settings.setStringForKey(key("kKey7Cols"), joinRow(s.cols, 10));
        settings.setIntegerForKey(key("kKeyScore"), s.score);
        settings.setIntegerForKey(key("kKeyMove"), s.moves);
        settings.setIntegerForKey(key("kKeyTime"), s.seconds);
    }

    // Builds the member's scene; with `stored` the table is read back from it, otherwise a
    // new game is dealt and left to land.
    SpiderScene* start(const SpiderVariant& v, const std::optional<Stored>& stored = {}) {
        if (!host) makeHost();
        if (stored) store(v, *stored);
        auto built = makeScene(v);
        scene = built.get();
        EXPECT_TRUE(scene->init());
        host->runScene(std::move(built));
        if (!stored) host->advance(1.5);
        return scene;
    }

    // The member's scene built afresh, its table stated in one line and laid through the
    // game's own load path with no store involved.
    SpiderScene* lay(const SpiderVariant& v, const KVGameScene::PileTexts& texts) {
        start(v);
        scene->layPosition(texts);
        return scene;
    }

    const KVPile& col(int c) { return scene->mVec7Cols[c]; }
    KVCard* top(int c) { return col(c).back(); }
    engine::Vec2 at(KVCard* card) { return card->getKVWorldPos(); }
    // A point inside column c well below its cards, in design coordinates.
    engine::Vec2 dropPoint(int c) { return {72.0f * c + 36, 300}; }

    void tap(KVCard* card) {
        host->tap(at(card));
        host->advance(0.5);
    }
    // A point on the strip of `card` that a card lying on it leaves visible.
    engine::Vec2 grip(KVCard* card) { return at(card) + engine::Vec2(0, 30); }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        host->drag(from, to, 0.2);
        host->advance(0.5);
    }
    void pressUndo() { SceneFixture::pressUndo(0.5); }

    std::vector<int> indices(const SpiderScene::Pile& pile) { return scenetest::indicesOf(pile); }
};

}  // namespace spidertest
