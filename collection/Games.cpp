/*
 * Keeps the fixed table of game modes and looks rows up in it. A row's factory builds that mode's
 * scene and seats a solver assistant at it before handing it out as a plain KVGameScene, so the
 * caller never names the concrete scene type.
 */
#include "collection/Games.h"

#include "assist/SolverAssistant.h"
#include "freecell/SolitaireScene5.h"
#include "klondike/SolitaireScene.h"
#include "spider/SolitaireScene2.h"
#include "spider/SolitaireScene3.h"
#include "spider/SolitaireScene4.h"

namespace {

// Every game is played with the solver at the table.
template <class Scene>
std::unique_ptr<KVGameScene> make() {
    auto scene = std::make_unique<Scene>();
    // The scene must exist first, because the assistant is built on a reference to it. Returning
    // moves only the owning pointer, so the scene's address stays good.
    scene->setAssistant(std::make_unique<assist::SolverAssistant>(*scene));
    return scene;
}

constexpr TableShape kKlondike{4, 1, false, 3, 7, false};
constexpr TableShape kSpider{8, 5, true, 0, 10, true};
constexpr TableShape kFreeCell{4, 1, false, 4, 8, false};

const GameInfo kGames[] = {
    {"klondike", "Basic Mode", "SolitaireScene", "", make<SolitaireScene>, kKlondike, 1},
    {"spider1", "Spider 1 Suit", "SolitaireScene2", "_spider", make<SolitaireScene2>, kSpider, 1},
    {"spider2", "Spider 2 Suit", "SolitaireScene3", "_spider3", make<SolitaireScene3>, kSpider, 1},
    {"spider4", "Spider 4 Suit", "SolitaireScene4", "_spider4", make<SolitaireScene4>, kSpider, 1},
    {"freecell", "Free Cell", "SolitaireScene5", "Freecell", make<SolitaireScene5>, kFreeCell, 1},
};

}  // namespace

std::span<const GameInfo> games() { return kGames; }

// Matches the whole text, case included, and gives null for an unknown id. The row lives in a
// static table, so the pointer stays valid.
const GameInfo* gameWithId(std::string_view id) {
    for (const GameInfo& g : kGames)
        if (id == g.id) return &g;
    return nullptr;
}

const GameInfo* gameWithScene(std::string_view sceneName) {
    for (const GameInfo& g : kGames)
        if (sceneName == g.sceneName) return &g;
    return nullptr;
}
