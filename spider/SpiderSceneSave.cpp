#include <nlohmann/json.hpp>

#include "spider/SpiderScene.h"

#include "table/PileText.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"

namespace {

// An entry that lost its flag still places its card, face down.
constexpr PileReading kReading{.looseEntries = true};

}  // namespace

std::string SpiderScene::key(const char* stem) const {
    return std::string(stem) + mVariant.keySuffix;
}

std::string SpiderScene::goalsText() const {
    return PileText::joinPiles(PileText::lists(mVecGoals));
}

std::string SpiderScene::stockText() const {
    return PileText::joinPiles(PileText::lists(mVecViewHiden));
}

std::string SpiderScene::columnsText() const {
    return PileText::joinColumns(PileText::lists(mVec7Cols));
}

void SpiderScene::doSaveData() {
    storeGame(
        mVariant.keySuffix,
        {{"kKeyGoals", goalsText()}, {"kKeyViewHiden", stockText()}, {"kKey7Cols", columnsText()}},
        true);
}

void SpiderScene::doLoadData() {
    if (!beginStoredGame(mVariant.keySuffix)) return;
    layPiles(storedPileTexts(mVariant.keySuffix));
    sortCardsByZorder();
    fitColumns(false);
    // A store written before the undo stack was kept has none: the game reads back with an
    // empty one, as it always did.
    finishStoredGame(mVariant.keySuffix, true);
}

void SpiderScene::layPiles(const PileTexts& texts) {
    // Cards come out of the pool, so each of the two copies of an index is placed at most
    // once however often a damaged text names it.
    // Each card is laid at its pile's next place at once; a column's cards rest at 10 and
    // up, a stock pile's and a foundation's at their piles' own z-orders.
    auto lay = [](KVPile& pile, KVCard* card, bool up) {
        const bool column = pile.getRole() == KVPile::Role::Column;
        layCard(pile, card, up, column ? 10 + int(pile.size()) : pile.nextZ());
    };

    const auto goals = PileText::splitPiles(pileText(texts, "Goals"), kGoalCount);
    for (size_t f = 0; f < goals.size(); ++f) {
        for (KVCard* card : PileText::takePile(goals[f], mVecCardPool, kReading))
            lay(mVecGoals[f], card, true);
    }

    const auto stock = PileText::splitPiles(pileText(texts, "ViewHiden"), kStockPileCount);
    for (size_t p = 0; p < stock.size(); ++p) {
        for (KVCard* card : PileText::takePile(stock[p], mVecCardPool, kReading))
            lay(mVecViewHiden[p], card, false);
    }

    const auto columns = PileText::splitPiles(pileText(texts, "7Cols"), kColumnCount);
    for (size_t c = 0; c < columns.size(); ++c) {
        for (const auto& [card, up] : PileText::takeColumn(columns[c], mVecCardPool, kReading))
            lay(mVec7Cols[c], card, up);
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}

void SpiderScene::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = stockText();
    out["7Cols"] = columnsText();
    out["Undo"] = saveUndoStack(mVecUndo);
}
