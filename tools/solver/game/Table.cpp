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

template <int N>
bool fill(Pile<N>& pile, const std::vector<KVCard*>& cards, std::string& error) {
    if (static_cast<int>(cards.size()) > N) {
        error = "a pile holds more cards than the solver keeps";
        return false;
    }
    bool faceUpSeen = false;
    for (const KVCard* card : cards) {
        if (isDown(card)) {
            if (faceUpSeen) {
                error = "a face-down card lies on a face-up one";
                return false;
            }
            ++pile.down;
        } else {
            faceUpSeen = true;
        }
        pile.push(card->getIndex());
    }
    return true;
}

// Foundation counts per suit from piles that each hold one suit from the ace up.
template <class Piles>
bool readHome(const Piles& goals, std::array<std::uint8_t, 4>& home, std::string& error) {
    for (const auto& goal : goals) {
        if (goal.empty()) continue;
        const int suit = goal.front()->getKindCard();
        for (size_t i = 0; i < goal.size(); ++i) {
            if (goal[i]->getKindCard() != suit || goal[i]->getNumCard() != int(i) + 1) {
                error = "a foundation is not one suit from the ace up";
                return false;
            }
        }
        if (suit < 1 || suit > 4 || home[suit - 1] != 0) {
            error = "two foundations hold one suit";
            return false;
        }
        home[suit - 1] = static_cast<std::uint8_t>(goal.size());
    }
    return true;
}

std::optional<Position> readKlondike(SolitaireScene& scene, std::string& error) {
    KlondikePosition s;
    for (int c = 0; c < 7; ++c)
        if (!fill(s.columns[c], scene.mVec7Cols[c], error)) return std::nullopt;
    for (const KVCard* card : scene.mVecViewHiden) {
        if (s.stock.full()) return error = "the stock is too long", std::nullopt;
        s.stock.push(card->getIndex());
    }
    if (scene.mVecViewShow.size() > 3)
        return error = "the waste holds more than three", std::nullopt;
    for (const KVCard* card : scene.mVecViewShow) s.waste.push(card->getIndex());
    if (!readHome(scene.mVecGoals, s.home, error)) return std::nullopt;
    if (!wellFormed(s))
        return error = "the table does not hold the 52 cards once each", std::nullopt;
    return s;
}

std::optional<Position> readSpider(SpiderScene& scene, std::string& error) {
    SpiderPosition s;
    for (int c = 0; c < 10; ++c)
        if (!fill(s.columns[c], scene.mVec7Cols[c], error)) return std::nullopt;
    for (int p = 0; p < 5; ++p) {
        const auto& pile = scene.mVecViewHiden[p];
        if (pile.empty()) continue;
        if (pile.size() != 10 || s.stockPiles != p)
            return error = "the stock piles are not full piles from the first", std::nullopt;
        for (int c = 0; c < 10; ++c) s.stock[p][c] = static_cast<std::uint8_t>(pile[c]->getIndex());
        ++s.stockPiles;
    }
    for (const auto& goal : scene.mVecGoals) {
        if (goal.empty()) continue;
        if (goal.size() != 13) return error = "a foundation is not a whole run", std::nullopt;
        ++s.runsHome;
    }
    if (!wellFormed(s, SpiderRules{}))
        return error = "the table does not hold 104 cards", std::nullopt;
    return s;
}

std::optional<Position> readFreeCell(SolitaireScene5& scene, std::string& error) {
    FreeCellPosition s;
    for (int c = 0; c < 8; ++c)
        if (!fill(s.columns[c], scene.mVec7Cols[c], error)) return std::nullopt;
    if (scene.mVecViewShow.size() > 4)
        return error = "more than four free-cell cards", std::nullopt;
    for (size_t i = 0; i < scene.mVecViewShow.size(); ++i)
        s.cells[i] = static_cast<std::uint8_t>(scene.mVecViewShow[i]->getIndex());
    if (!readHome(scene.mVecGoals, s.home, error)) return std::nullopt;
    if (!wellFormed(s))
        return error = "the table does not hold the 52 cards once each", std::nullopt;
    return s;
}

}  // namespace

std::unique_ptr<engine::Scene> makeScene(Mode mode) {
    std::unique_ptr<KVGameScene> scene = gameOf(mode).make();
    // Built as the menu's buttons build it: the table, then the stored game or a deal.
    if (!scene || !scene->init()) return nullptr;
    return scene;
}

std::optional<Position> readTable(Mode mode, engine::Scene& scene, std::string& error) {
    if (isKlondike(mode)) {
        if (auto* s = dynamic_cast<SolitaireScene*>(&scene)) return readKlondike(*s, error);
    } else if (isSpider(mode)) {
        if (auto* s = dynamic_cast<SpiderScene*>(&scene)) return readSpider(*s, error);
    } else if (auto* s = dynamic_cast<SolitaireScene5*>(&scene)) {
        return readFreeCell(*s, error);
    }
    error = "the running scene is not the mode's game";
    return std::nullopt;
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
