/*
 * Saves the running game to the settings store and brings it back. Resuming takes two steps:
 * beginStoredGame resets the table and returns true, and once the piles are laid finishStoredGame
 * restores counters, timer, hint and undo. When beginStoredGame returns false it has already dealt
 * a new game, so there is nothing to lay. layPosition sets up a position from given texts instead,
 * with counters and undo started afresh.
 */
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "table/KVGameScene.h"
#include "table/StatisticsStore.h"

namespace {

engine::SettingsStore& store() { return engine::Director::getInstance().getSettings(); }

}  // namespace

void KVGameScene::storeGame(const std::string& suffix, const std::vector<StoredText>& piles,
                            bool withUndo) {
    engine::SettingsStore& s = store();
    s.setBoolForKey("kKeyPlaying" + suffix, mPlaying);
    // Without a game in play the older pile and counter entries stay in the store, but the false
    // flag above keeps beginStoredGame from resuming them.
    if (mPlaying) {
        for (const StoredText& pile : piles) s.setStringForKey(pile.stem + suffix, pile.text);
        s.setIntegerForKey("kKeyScore" + suffix, mScore);
        s.setIntegerForKey("kKeyMove" + suffix, mMoves);
        s.setIntegerForKey("kKeyTime" + suffix, mSeconds);
        if (withUndo) s.setStringForKey("kKeyUndo" + suffix, saveUndoStack(mVecUndo));
    }
    // The statistics' record of this game goes with it, so that reading the game back
    // knows what of it was counted.
    StatisticsStore::writeGame(s, suffix, mGameRecord);
    // countStatistics rewrites the record between saves but not this serial, so the serial belongs
    // to the saved position while the record may be newer. beginStoredGame hands both to
    // restoredGame.
    StatisticsStore::writeSavedSerial(s, suffix, mGameRecord.serial);
    s.flush();
}

bool KVGameScene::beginStoredGame(const std::string& suffix) {
    const GameStatistics::GameRecord record = StatisticsStore::readGame(store(), suffix);
    if (!store().getBoolForKey("kKeyPlaying" + suffix, false)) {
        // Nothing to resume: a new game, which counts for nothing until its first move.
        mGameRecord = GameStatistics::nextGame(record, GameStatistics::DealKind::Winning);
        onStartWinDeal();
        return false;
    }
    mGameRecord =
        GameStatistics::restoredGame(record, StatisticsStore::readSavedSerial(store(), suffix));
    onReset();
    // Set after the reset, so that the reset cannot leave the flag cleared; onUndo does nothing
    // without it.
    mPlaying = true;
    return true;
}

void KVGameScene::finishStoredGame(const std::string& suffix, bool withUndo) {
    engine::SettingsStore& s = store();
    restoreCounters(s.getIntegerForKey("kKeyTime" + suffix, 0),
                    s.getIntegerForKey("kKeyScore" + suffix, 0),
                    s.getIntegerForKey("kKeyMove" + suffix, 0));
    startTimer();

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();

    // Undo records point at cards, so the text is read against mVec52Cards. Without undo the
    // present stack is kept, and the button below follows whatever it holds.
    if (withUndo) mVecUndo = readUndoStack(s.getStringForKey("kKeyUndo" + suffix, ""));
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
    noteTableReplaced();
}

KVUndoStack KVGameScene::readUndoStack(const std::string& text) {
    return loadUndoStack(text, mVec52Cards);
}

KVGameScene::PileTexts KVGameScene::storedPileTexts(const std::string& suffix) {
    PileTexts texts;
    for (const char* name : {"Goals", "ViewHiden", "ViewShow", "7Cols"})
        texts[name] = store().getStringForKey(std::string("kKey") + name + suffix, "");
    return texts;
}

const std::string& KVGameScene::pileText(const PileTexts& texts, const char* name) {
    // Static, so that a missing name can be answered with a reference. A found text lives inside
    // the map passed in, which must outlive the result.
    static const std::string kNone;
    const auto it = texts.find(name);
    return it == texts.end() ? kNone : it->second;
}

void KVGameScene::layPosition(const PileTexts& texts) {
    onReset();
    mPlaying = true;
    layPiles(texts);
    // Touch handling takes the first card hit in mVec52Cards, so the list has to follow the
    // z-orders the new piles gave.
    sortCardsByZorder();
    fitColumns(false);
    restoreCounters(0, 0, 0);
    startTimer();
    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();
    // Older records describe moves from another position and would not fit this one.
    mVecUndo.clear();
    if (mButtonUndo) mButtonUndo->setOpacity(150);
}
