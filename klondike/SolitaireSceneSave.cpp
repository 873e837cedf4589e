#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "klondike/SolitaireScene.h"
#include "table/PileText.h"

namespace {

// Klondike's keys carry no mode suffix.
const std::string kKeySuffix;

// Loaded cards rest at 10 and up within their pile.
constexpr int kLoadedZOrder = 10;

using CardList = SolitaireScene::CardList;

}  // namespace

std::string SolitaireScene::goalsText() const {
    return PileText::joinPiles(PileText::lists(mVecGoals));
}

std::string SolitaireScene::viewHidenText() const { return PileText::joinIndices(mVecViewHiden); }

std::string SolitaireScene::viewShowText() const { return PileText::joinIndices(mVecViewShow); }

std::string SolitaireScene::sevenColsText() const {
    return PileText::joinColumns(PileText::lists(mVec7Cols));
}

void SolitaireScene::doSaveData() {
    storeGame(kKeySuffix,
              {{"kKeyGoals", goalsText()},
               {"kKeyViewHiden", viewHidenText()},
               {"kKeyViewShow", viewShowText()},
               {"kKey7Cols", sevenColsText()}},
              true);
}

void SolitaireScene::doLoadData() {
    if (!beginStoredGame(kKeySuffix)) return;
    layPiles(storedPileTexts(kKeySuffix));
    sortCardsByZorder();
    fitColumns(false);
    finishStoredGame(kKeySuffix, true);
}

void SolitaireScene::layPiles(const PileTexts& texts) {
    const std::string& goals = pileText(texts, "Goals");
    const std::string& stock = pileText(texts, "ViewHiden");
    const std::string& waste = pileText(texts, "ViewShow");
    const std::string& columns = pileText(texts, "7Cols");
    // A damaged text may name a card twice; the first mention places it and later ones are
    // skipped, so a card never sits in two piles.
    CardList pool = mVec52Cards;
    // Each card rests at its pile's next place at once, at 10 and up in its pile.
    auto lay = [](KVPile& pile, KVCard* card, bool open) {
        layCard(pile, card, open, kLoadedZOrder + int(pile.size()));
    };

    const std::vector<std::string> goalPieces = PileText::splitPiles(goals, kFoundationCount);
    for (size_t f = 0; f < goalPieces.size(); ++f) {
        for (KVCard* card : PileText::takePile(goalPieces[f], pool)) lay(mVecGoals[f], card, true);
    }
    for (KVCard* card : PileText::takePile(stock, pool)) lay(mVecViewHiden, card, false);
    // The waste shows three cards and play never keeps more; a damaged text naming more would
    // lay the rest beside the table, so the cards after the third are not taken.
    for (KVCard* card : PileText::takePile(waste, pool, {}, wasteSlots()))
        lay(mVecViewShow, card, true);

    const std::vector<std::string> columnPieces = PileText::splitPiles(columns, kColumnCount);
    for (size_t c = 0; c < columnPieces.size(); ++c) {
        for (const auto& [card, open] : PileText::takeColumn(columnPieces[c], pool))
            lay(mVec7Cols[c], card, open);
    }
}

void SolitaireScene::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = viewHidenText();
    out["ViewShow"] = viewShowText();
    out["7Cols"] = sevenColsText();
    out["Undo"] = saveUndoStack(mVecUndo);
}
