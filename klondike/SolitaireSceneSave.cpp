#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "klondike/SolitaireScene.h"
#include "table/PileText.h"

namespace {

const char* const kKeyPlaying = "kKeyPlaying";
const char* const kKeyGoals = "kKeyGoals";
const char* const kKeyViewHiden = "kKeyViewHiden";
const char* const kKeyViewShow = "kKeyViewShow";
const char* const kKey7Cols = "kKey7Cols";
const char* const kKeyScore = "kKeyScore";
const char* const kKeyMove = "kKeyMove";
const char* const kKeyTime = "kKeyTime";
const char* const kKeyUndo = "kKeyUndo";

// Loaded cards rest at 10 and up within their pile.
constexpr int kLoadedZOrder = 10;

using CardList = SolitaireScene::CardList;

}  // namespace

std::string SolitaireScene::goalsText() const { return PileText::joinPiles(PileText::lists(mVecGoals)); }

std::string SolitaireScene::viewHidenText() const { return PileText::joinIndices(mVecViewHiden); }

std::string SolitaireScene::viewShowText() const { return PileText::joinIndices(mVecViewShow); }

std::string SolitaireScene::sevenColsText() const { return PileText::joinColumns(PileText::lists(mVec7Cols)); }

void SolitaireScene::doSaveData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (!mPlaying) {
        store.setBoolForKey(kKeyPlaying, false);
        store.flush();
        return;
    }
    store.setBoolForKey(kKeyPlaying, true);
    store.setStringForKey(kKeyGoals, goalsText());
    store.setStringForKey(kKeyViewHiden, viewHidenText());
    store.setStringForKey(kKeyViewShow, viewShowText());
    store.setStringForKey(kKey7Cols, sevenColsText());
    store.setIntegerForKey(kKeyScore, mScore);
    store.setIntegerForKey(kKeyMove, mMoves);
    store.setIntegerForKey(kKeyTime, mSeconds);
    store.setStringForKey(kKeyUndo, saveUndoStack(mVecUndo));
    store.flush();
}

void SolitaireScene::doLoadData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (!store.getBoolForKey(kKeyPlaying, false)) {
        onStartWinDeal();
        return;
    }
    onReset();
    mPlaying = true;
    loadPiles(store.getStringForKey(kKeyGoals, ""), store.getStringForKey(kKeyViewHiden, ""),
              store.getStringForKey(kKeyViewShow, ""), store.getStringForKey(kKey7Cols, ""));
    sortCardsByZorder();
    fitColumns(false);

    restoreCounters(store.getIntegerForKey(kKeyTime, 0), store.getIntegerForKey(kKeyScore, 0),
                    store.getIntegerForKey(kKeyMove, 0));
    startTimer();

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();

    const std::string undo = store.getStringForKey(kKeyUndo, "");
    if (!undo.empty()) {
        for (KVUndoGroup& group : loadUndoStack(undo, mVec52Cards))
            mVecUndo.push_back(std::move(group));
    }
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
}

void SolitaireScene::loadPiles(const std::string& goals, const std::string& stock,
                               const std::string& waste, const std::string& columns) {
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
    for (KVCard* card : PileText::takePile(waste, pool, {}, kWasteSlots))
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
