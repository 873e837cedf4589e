#include "tools/solver/game/Table.h"

#include "app/Common.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "freecell/SolitaireScene5.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "spider/SpiderScene.h"

namespace solver {

namespace {

bool isDown(const KVCard* card) { return card->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED; }

std::vector<int> indices(const std::vector<KVCard*>& pile) {
    std::vector<int> out;
    for (const KVCard* card : pile) out.push_back(card->getIndex());
    return out;
}

// A column as the solver takes it: its cards bottom first, the face-down ones below.
bool column(const std::vector<KVCard*>& pile, TableCards::Column& out, std::string& error) {
    bool faceUpSeen = false;
    for (const KVCard* card : pile) {
        if (isDown(card)) {
            if (faceUpSeen) return error = "a face-down card lies on a face-up one", false;
            ++out.faceDown;
        } else {
            faceUpSeen = true;
        }
        out.cards.push_back(card->getIndex());
    }
    return true;
}

template <class Columns>
bool columns(const Columns& piles, TableCards& t, std::string& error) {
    for (const auto& pile : piles) {
        t.columns.emplace_back();
        if (!column(pile, t.columns.back(), error)) return false;
    }
    return true;
}

// What the game's scene holds, as the solver library takes a table.
std::optional<TableCards> cardsOf(Mode mode, engine::Scene& scene, std::string& error) {
    TableCards t;
    if (isKlondike(mode)) {
        auto* s = dynamic_cast<SolitaireScene*>(&scene);
        if (!s) return std::nullopt;
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        t.stock = indices(s->mVecViewHiden);
        t.waste = indices(s->mVecViewShow);
        for (const auto& goal : s->mVecGoals) t.foundations.push_back(indices(goal));
    } else if (isSpider(mode)) {
        auto* s = dynamic_cast<SpiderScene*>(&scene);
        if (!s) return std::nullopt;
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        // The piles in the order they were laid; empty ones were dealt already.
        bool gap = false;
        for (const auto& pile : s->mVecViewHiden) {
            if (pile.empty()) {
                gap = true;
                continue;
            }
            if (gap)
                return error = "the stock piles are not full piles from the first", std::nullopt;
            t.stockPiles.push_back(indices(pile));
        }
        for (const auto& goal : s->mVecGoals) t.foundations.push_back(indices(goal));
    } else {
        auto* s = dynamic_cast<SolitaireScene5*>(&scene);
        if (!s) return std::nullopt;
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        t.cells = indices(s->mVecViewShow);
        for (const auto& goal : s->mVecGoals) t.foundations.push_back(indices(goal));
    }
    return t;
}

}  // namespace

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
    const auto cards = cardsOf(mode, scene, error);
    if (!cards) {
        if (error.empty()) error = "the running scene is not the mode's game";
        return std::nullopt;
    }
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
    if (!winning) {
        if (auto* game = dynamic_cast<KVGameScene*>(scene)) game->onStartRandomDeal();
    }
    return scene;
}

void storeFreeCell(HeadlessHost& host, const FreeCellPosition& s) {
    engine::SettingsStore& store = host.settings();
    std::string goals, cells, cols;
    for (int f = 0; f < 4; ++f) {
        if (f) goals += '#';
        const int suit = f + 1;
        for (int r = 1; r <= s.home[f]; ++r)
            goals += (r > 1 ? "," : "") + std::to_string(CardRules::indexOf(r, suit));
    }
    for (int c : s.cells) {
        if (!c) continue;
        if (!cells.empty()) cells += ',';
        cells += std::to_string(c);
    }
    for (int c = 0; c < 8; ++c) {
        if (c) cols += '#';
        const auto& col = s.columns[c];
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
