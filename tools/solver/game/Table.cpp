/*
 * Links the solver's positions to the running game scenes in both directions. A scene is built
 * with its assistant off, its piles are read into a solver position, and a FreeCell position can
 * be written as a saved game. Order matters: dealOnHost seeds before it builds, because building
 * deals, and storeFreeCell has to run before makeScene if the new scene is to open that position.
 */
#include "tools/solver/game/Table.h"

#include "app/Common.h"
#include "assist/LiveTable.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "freecell/SolitaireScene5.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "spider/SpiderScene.h"

namespace solver {

std::unique_ptr<engine::Scene> makeScene(Mode mode) {
    std::unique_ptr<KVGameScene> scene = gameOf(mode).make();
    if (!scene) return nullptr;
    // The tools play their own lines: the solver at the table would only search beside them.
    scene->setAssistant(nullptr);
    // Built as the menu's buttons build it: the table, then the stored game or a deal.
    if (!scene->init()) return nullptr;
    return scene;
}

std::optional<Position> readTable(Mode mode, engine::Scene& scene, std::string& error) {
    error.clear();
    auto* game = dynamic_cast<KVGameScene*>(&scene);
    // Any game's scene passes the cast to the shared base class, so the name decides whether it is
    // this mode's game.
    if (!game || game->getSceneName() != gameOf(mode).sceneName) {
        error = "the running scene is not the mode's game";
        return std::nullopt;
    }
    const auto cards = assist::cardsOf(*game, error);
    if (!cards) return std::nullopt;
    return toPosition(rulesOf(mode), *cards, error);
}

void seedGame(unsigned seed) {
    Common::getInstance();  // its first use seeds from the launch seed; ours comes after
    Common::seedRandom(seed);
}

engine::Scene* dealOnHost(HeadlessHost& host, Mode mode, bool winning, unsigned seed) {
    seedGame(seed);
    auto built = makeScene(mode);
    if (!built) return nullptr;
    engine::Scene* scene = host.runScene(std::move(built));
    // Building the scene has already drawn a winning deal from the generator, so a random deal is
    // the second one drawn after the seed. Skipping the first would change the cards.
    if (!winning) {
        if (auto* game = dynamic_cast<KVGameScene*>(scene)) game->onStartRandomDeal();
    }
    return scene;
}

void storeFreeCell(HeadlessHost& host, const FreeCellPosition& s) {
    engine::SettingsStore& store = host.settings();
    std::string goals, cells, cols;
    // Home piles are joined by '#', an empty pile keeping its place: home counts 2, 0, 1, 0 give
    // "a,b##c#", with card indices for the letters.
    for (int f = 0; f < 4; ++f) {
        if (f) goals += '#';
        const int suit = f + 1;
        for (int r = 1; r <= s.home[f]; ++r)
            goals += (r > 1 ? "," : "") + std::to_string(CardRules::indexOf(r, suit));
    }
    // Empty cells are dropped, so cells 0, 17, 0, 5 become "17,5" and the gaps are not kept.
    for (int c : s.cells) {
        if (!c) continue;
        if (!cells.empty()) cells += ',';
        cells += std::to_string(c);
    }
    for (int c = 0; c < 8; ++c) {
        if (c) cols += '#';
        const auto& col = s.columns[c];
        // A card is written as index:flag, 0 for the first `down` cards and 1 for the rest.
        for (int i = 0; i < col.size; ++i)
            cols += (i ? "," : "") + std::to_string(col.at(i)) + (i < col.down ? ":0" : ":1");
    }
    store.setBoolForKey(playingKey(Mode::FreeCell), true);
    store.setStringForKey("kKeyGoalsFreecell", goals);
    store.setStringForKey("kKeyViewHidenFreecell", "");
    store.setStringForKey("kKeyViewShowFreecell", cells);
    store.setStringForKey("kKey7ColsFreecell", cols);
    store.setIntegerForKey("kKeyScoreFreecell", 0);
    store.setIntegerForKey("kKeyMoveFreecell", 0);
    store.setIntegerForKey("kKeyTimeFreecell", 0);
    store.setStringForKey("kKeyUndoFreecell", "");
    store.flush();
}

void saveScene(engine::Scene& scene) {
    if (auto* game = dynamic_cast<KVGameScene*>(&scene)) game->doSaveData();
}

}  // namespace solver
