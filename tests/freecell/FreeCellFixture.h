#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneSwitch.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/CardRules.h"
#include "tests/support/SceneFixture.h"

namespace freecelltest {

// Card index from rank and suit letter: S spades, C clubs, D diamonds, H hearts.
constexpr int card(int rank, char suit) {
    const int s = suit == 'S' ? 1 : suit == 'C' ? 2 : suit == 'D' ? 3 : 4;
    return CardRules::indexOf(rank, s);
}

using scenetest::joinRow;

// A face-up column text from card indices, bottom first.
inline std::string openCol(const std::vector<int>& indices) {
    std::string out;
    for (int index : indices) {
        if (!out.empty()) out += ',';
        out += std::to_string(index) + ":1";
    }
    return out;
}

inline std::string list(const std::vector<int>& indices) {
    std::string out;
    for (int index : indices) {
        if (!out.empty()) out += ',';
        out += std::to_string(index);
    }
    return out;
}

// Foundation text of suit `suit` from the ace up to `rank`.
inline std::string goalUpTo(char suit, int rank) {
    std::vector<int> indices;
    for (int r = 1; r <= rank; ++r) indices.push_back(card(r, suit));
    return list(indices);
}

// Eight columns of one jack or king each: none takes another or any card below ten. The
// given columns are replaced.
inline std::vector<std::string> blocked(const std::vector<std::pair<int, std::string>>& cols) {
    const int blockers[] = {card(11, 'S'), card(11, 'C'), card(11, 'H'), card(11, 'D'),
                            card(13, 'S'), card(13, 'C'), card(13, 'H'), card(13, 'D')};
    std::vector<std::string> out;
    for (int b : blockers) out.push_back(std::to_string(b) + ":1");
    for (const auto& [c, text] : cols) out[c] = text;
    return out;
}

// A stored game, written under the scene's keys before the scene is built. Cards named
// nowhere stay off the table; the tests only name the cards they need.
struct Stored {
    std::vector<std::string> goals = {};  // up to 4 foundations
    std::string cells = {};               // free cells in slot order
    std::vector<std::string> cols = {};   // up to 8 columns, "idx:flag,..."
    int score = 0;
    int moves = 0;
    int seconds = 0;
    std::string undo = {};
};

inline void store(const Stored& s) {
    auto& settings = engine::Director::getInstance().getSettings();
    settings.setBoolForKey("kKeyPlayingFreecell", true);
    settings.setStringForKey("kKeyGoalsFreecell", joinRow(s.goals, 4));
    settings.setStringForKey("kKeyViewHidenFreecell", "");
    settings.setStringForKey("kKeyViewShowFreecell", s.cells);
    settings.setStringForKey("kKey7ColsFreecell", joinRow(s.cols, 8));
    settings.setIntegerForKey("kKeyScoreFreecell", s.score);
    settings.setIntegerForKey("kKeyMoveFreecell", s.moves);
    settings.setIntegerForKey("kKeyTimeFreecell", s.seconds);
    settings.setStringForKey("kKeyUndoFreecell", s.undo);
}

class FreeCellFixture : public scenetest::SceneFixture<SolitaireScene5> {
public:
    void makeHost(std::optional<unsigned> seed = 7) { SceneFixture::makeHost(seed); }

    // Builds the scene; with `stored` the table is read back from it, otherwise the
    // "Winning Deal" of a fresh table is dealt and left to land.
    SolitaireScene5* start(const std::optional<Stored>& stored = {}) {
        if (!host) makeHost();
        if (stored) store(*stored);
        if (!reopen()) return nullptr;
        if (!stored) host->advance(0.9);
        return scene;
    }

    // A new scene reading whatever the store holds now, as when the mode is opened again.
    SolitaireScene5* reopen() {
        auto built = std::make_unique<SolitaireScene5>();
        scene = built.get();
        if (!switchToScene(std::move(built))) {
            ADD_FAILURE() << "the scene did not build";
            scene = nullptr;
            return nullptr;
        }
        host->advance(0.1);
        return scene;
    }

    const KVPile& col(int c) { return scene->mVec7Cols[c]; }
    const KVPile& goal(int f) { return scene->mVecGoals[f]; }
    const KVPile& cells() { return scene->mVecViewShow; }
    KVCard* top(int c) { return col(c).back(); }
    KVCard* byIndex(int index) { return scene->findCardByIndex(index); }
    // Where a point of the table layer shows on the screen, in design coordinates.
    engine::Vec2 screen(engine::Vec2 layerPoint) {
        return scene->mTableRoot->convertToWorldSpace(layerPoint);
    }
    // A point on the visible strip of a card, above the cards that overlap it.
    engine::Vec2 at(KVCard* c) { return c->getKVWorldPos() + engine::Vec2(0, 35); }
    // The points the drop rules test: column c's strip below the top row, and the markers'
    // positions in the table layer (where the hint's ghost goes). On the design-size frame a
    // touch at such a position lands on the marker's picture, 40 units above its centre.
    engine::Vec2 dropPoint(int c) { return {90.0f * c + 45, 400}; }
    engine::Vec2 goalPoint(int f) { return scene->mVecGoalsBg[f]->getPosition(); }
    engine::Vec2 cellPoint(int s) { return scene->mVecCellsBg[s]->getPosition(); }

    void tap(KVCard* c) {
        host->tap(at(c));
        host->advance(0.5);
    }
    void tapAt(engine::Vec2 point) {
        host->tap(point);
        host->advance(0.5);
    }
    void drag(KVCard* c, engine::Vec2 to) {
        host->drag(at(c), to, 0.2);
        host->advance(0.5);
    }
    void pressUndo() { SceneFixture::pressUndo(0.5); }

    static std::vector<int> indices(const std::vector<KVCard*>& pile) {
        return scenetest::indicesOf(pile);
    }
    // The whole table in its stored text forms.
    std::string tableText() {
        return scene->goalsText() + "|" + scene->viewShowText() + "|" + scene->cols7Text();
    }
    std::vector<std::string> toasts() {
        nlohmann::json out;
        scene->describe(out);
        return out["toasts"].get<std::vector<std::string>>();
    }
};

}  // namespace freecelltest
