// The saved game: nine keys ending in "Freecell", the undo stack included, so that a game
// survives leaving the scene and the application going to the background.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"
#include "table/PileText.h"

using engine::Vec2;

namespace {
// Every stored key ends in this; the stems are the table kit's.
const std::string kKeySuffix = "Freecell";

// Only a plain decimal number names a card, and only "1" turns a column card up.
constexpr PileReading kReading{.wholeNumbers = true};
}  // namespace

std::string SolitaireScene5::goalsText() const {
    return PileText::joinPiles(PileText::lists(mVecGoals));
}

std::string SolitaireScene5::viewHidenText() const { return PileText::joinIndices(mVecViewHiden); }

std::string SolitaireScene5::viewShowText() const { return PileText::joinIndices(mVecViewShow); }

std::string SolitaireScene5::cols7Text() const {
    return PileText::joinColumns(PileText::lists(mVec7Cols));
}

void SolitaireScene5::doSaveData() {
    storeGame(kKeySuffix,
              {{"kKeyGoals", goalsText()},
               {"kKeyViewHiden", viewHidenText()},
               {"kKeyViewShow", viewShowText()},
               {"kKey7Cols", cols7Text()}},
              true);
}

void SolitaireScene5::doLoadData() {
    if (!beginStoredGame(kKeySuffix)) return;
    layPiles(storedPileTexts(kKeySuffix));
    sortCardsByZorder();
    fitColumns(false);
    finishStoredGame(kKeySuffix, true);
}

void SolitaireScene5::layPiles(const PileTexts& texts) {
    // A damaged text may name a card twice; the first mention places it, later ones are
    // skipped, so that no card ends up in two piles.
    std::vector<KVCard*> pool = mVec52Cards;
    // Each card rests at its pile's next place at once, at 10 and up in its pile.
    auto lay = [](KVPile& pile, KVCard* card, bool open) {
        layCard(pile, card, open, 10 + int(pile.size()));
    };

    const auto goals = PileText::splitPiles(pileText(texts, "Goals"), kFoundationCount);
    for (size_t f = 0; f < goals.size(); ++f) {
        for (KVCard* card : PileText::takePile(goals[f], pool, kReading))
            lay(mVecGoals[f], card, true);
    }

    // This game never puts a card into its stock, so whatever the stock key holds is ignored.

    // More than four would lie beside the table; the cards after the fourth are not taken.
    for (KVCard* card :
         PileText::takePile(pileText(texts, "ViewShow"), pool, kReading, kFreeCellCount))
        lay(mVecViewShow, card, true);

    const auto cols = PileText::splitPiles(pileText(texts, "7Cols"), kColumnCount);
    for (size_t c = 0; c < cols.size(); ++c) {
        for (const auto& [card, open] : PileText::takeColumn(cols[c], pool, kReading))
            lay(mVec7Cols[c], card, open);
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
}

// What the script mode's dump reports about the piles: their stored text forms.

void SolitaireScene5::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = viewHidenText();
    out["ViewShow"] = viewShowText();
    out["7Cols"] = cols7Text();
    out["Undo"] = saveUndoStack(mVecUndo);
}
