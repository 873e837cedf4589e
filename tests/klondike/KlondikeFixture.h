#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "table/CardRules.h"
#include "tests/support/SceneFixture.h"

namespace klondiketest {

using CardList = SolitaireScene::CardList;

// Card index from rank and suit (1 spades, 2 clubs, 3 diamonds, 4 hearts).
constexpr int card(int rank, int suit) { return CardRules::indexOf(rank, suit); }
constexpr int S = 1, C = 2, D = 3, H = 4;

// A position written under the stored keys, read back by the scene when it is built.
struct Stored {
    std::array<std::string, 4> goals;  // "1,2,3"
    std::string stock;                 // "5,6", front card first
    std::string waste;                 // "7,8", oldest first
    std::array<std::string, 7> cols;   // "17:0,30:1"
    int score = 0;
    int moves = 0;
    int seconds = 0;
    std::string undo;
};

inline void writeStored(const Stored& s) {
    engine::SettingsStore& settings = engine::Director::getInstance().getSettings();
    settings.setBoolForKey("kKeyPlaying", true);
    settings.setStringForKey("kKeyGoals",
                             scenetest::joinRow({s.goals.begin(), s.goals.end()}, s.goals.size()));
    settings.setStringForKey("kKeyViewHiden", s.stock);
    settings.setStringForKey("kKeyViewShow", s.waste);
    settings.setStringForKey("kKey7Cols",
                             scenetest::joinRow({s.cols.begin(), s.cols.end()}, s.cols.size()));
    settings.setIntegerForKey("kKeyScore", s.score);
    settings.setIntegerForKey("kKeyMove", s.moves);
    settings.setIntegerForKey("kKeyTime", s.seconds);
    settings.setStringForKey("kKeyUndo", s.undo);
}

// Positions reached by a move: equal up to the float error of the interpolation.
inline ::testing::AssertionResult near(engine::Vec2 a, engine::Vec2 b) {
    if (a.distance(b) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

inline std::vector<int> indices(const CardList& pile) { return scenetest::indicesOf(pile); }

class KlondikeFixture : public scenetest::SceneFixture<SolitaireScene> {
public:  // the case tables' lambdas act through these
    void makeHost(engine::Size frame = {720, 1280}, std::optional<unsigned> seed = 11) {
        SceneFixture::makeHost(seed, frame);
    }

    // Builds the scene; with `stored` the table is read from it, otherwise the scene deals
    // and the deal is left to land.
    SolitaireScene* start(const std::optional<Stored>& stored = {}) {
        if (!host) makeHost();
        if (stored) writeStored(*stored);
        reopen();
        if (!stored) host->advance(1.0);
        return scene;
    }

    // A fresh scene over the same store, as when the player comes back to the mode.
    SolitaireScene* reopen() {
        auto built = std::make_unique<SolitaireScene>();
        scene = built.get();
        EXPECT_TRUE(built->init());
        host->runScene(std::move(built));
        return scene;
    }

    const KVPile& col(int c) { return scene->mVec7Cols[c]; }
    const KVPile& goal(int f) { return scene->mVecGoals[f]; }
    KVCard* byIndex(int index) { return scene->findCardByIndex(index); }

    // Where a table point shows in the scene (touch coordinates).
    engine::Vec2 world(engine::Vec2 tablePoint) {
        return scene->mTableRoot->convertToWorldSpace(tablePoint);
    }
    // A point on the card's visible top strip: a face-up column card shows its top 44 units
    // above the card lying on it.
    engine::Vec2 at(const KVCard* c) { return world(c->getPosition() + engine::Vec2(0, 40)); }
    // Just below the last card of column c, where a dragged run is dropped.
    engine::Vec2 columnDrop(int c) {
        float y = col(c).empty() ? scene->mColTopY : col(c).back()->getKVDefautlPos().y - 30;
        return world(scene->columnPos(c, y));
    }
    engine::Vec2 markerPoint(int f) { return world(scene->foundationPos(f)); }

    void tap(const KVCard* c) { tapAt(at(c)); }
    void tapAt(engine::Vec2 p) {
        host->tap(p);
        host->advance(0.6);
    }
    void drag(const KVCard* c, engine::Vec2 to) { dragFrom(at(c), to); }
    void dragFrom(engine::Vec2 from, engine::Vec2 to) {
        host->drag(from, to, 0.2);
        host->advance(0.6);
    }
    void pressUndo() { SceneFixture::pressUndo(0.6); }
};

}  // namespace klondiketest
