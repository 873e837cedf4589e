// The saved game: nine keys ending in "Freecell", the undo stack included, so that a game
// survives leaving the scene and the application going to the background.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"
#include "table/PileText.h"

using engine::Vec2;

namespace {
const char* const kKeyPlaying = "kKeyPlayingFreecell";
const char* const kKeyGoals = "kKeyGoalsFreecell";
const char* const kKeyViewHiden = "kKeyViewHidenFreecell";
const char* const kKeyViewShow = "kKeyViewShowFreecell";
const char* const kKey7Cols = "kKey7ColsFreecell";
const char* const kKeyScore = "kKeyScoreFreecell";
const char* const kKeyMove = "kKeyMoveFreecell";
const char* const kKeyTime = "kKeyTimeFreecell";
const char* const kKeyUndo = "kKeyUndoFreecell";

constexpr float kRowStep = 44;

// Only a plain decimal number names a card, and only "1" turns a column card up.
constexpr PileReading kReading{.wholeNumbers = true};
}  // namespace

std::string SolitaireScene5::goalsText() const { return PileText::joinPiles(mVecGoals); }

std::string SolitaireScene5::viewHidenText() const { return PileText::joinIndices(mVecViewHiden); }

std::string SolitaireScene5::viewShowText() const { return PileText::joinIndices(mVecViewShow); }

std::string SolitaireScene5::cols7Text() const { return PileText::joinColumns(mVec7Cols); }

void SolitaireScene5::doSaveData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (mPlaying) {
        store.setBoolForKey(kKeyPlaying, true);
        store.setStringForKey(kKeyGoals, goalsText());
        store.setStringForKey(kKeyViewHiden, viewHidenText());
        store.setStringForKey(kKeyViewShow, viewShowText());
        store.setStringForKey(kKey7Cols, cols7Text());
        store.setIntegerForKey(kKeyScore, mScore);
        store.setIntegerForKey(kKeyMove, mMoves);
        store.setIntegerForKey(kKeyTime, mSeconds);
        store.setStringForKey(kKeyUndo, saveUndoStack(mVecUndo));
    } else {
        store.setBoolForKey(kKeyPlaying, false);
    }
    store.flush();
}

void SolitaireScene5::doLoadData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (!store.getBoolForKey(kKeyPlaying, false)) {
        onStartWinDeal();
        return;
    }
    onReset();
    mPlaying = true;

    // A damaged text may name a card twice; the first mention places it, later ones are
    // skipped, so that no card ends up in two piles.
    std::vector<KVCard*> pool = mVec52Cards;
    auto rest = [](KVCard* card, Vec2 pos, int z) {
        card->setKVDefautlPos(pos);
        card->setPosition(pos);
        card->setKVDefautlZOrder(z);
        card->setLocalZOrder(z);
        card->setVisible(true);
    };

    const auto goals = PileText::splitPiles(store.getStringForKey(kKeyGoals, ""), kFoundationCount);
    for (size_t f = 0; f < goals.size(); ++f) {
        int z = 10;
        for (KVCard* card : PileText::takePile(goals[f], pool, kReading)) {
            mVecGoals[f].push_back(card);
            rest(card, mVecGoalsBg[f]->getPosition(), z++);
            card->show();
            card->setCARD_STATE(KVCard::STATE_FOUNDATION);
            card->setCOL(int(f));
        }
    }

    // This game never puts a card into its stock, so whatever the stock key holds is ignored.

    // More than four would lie beside the table; the cards after the fourth are not taken.
    int slot = 0;
    for (KVCard* card : PileText::takePile(store.getStringForKey(kKeyViewShow, ""), pool, kReading,
                                           kFreeCellCount)) {
        mVecViewShow.push_back(card);
        rest(card, mVecCellsBg[slot]->getPosition(), 10 + slot);
        card->show();
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(slot);
        ++slot;
    }

    const auto cols = PileText::splitPiles(store.getStringForKey(kKey7Cols, ""), kColumnCount);
    for (size_t c = 0; c < cols.size(); ++c) {
        int z = 10;
        auto& column = mVec7Cols[c];
        for (const auto& [card, open] : PileText::takeColumn(cols[c], pool, kReading)) {
            float y = mColTopY;
            if (!column.empty()) {
                const KVCard* prev = column.back();
                const bool prevOpen = prev->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
                const float step = open && prevOpen ? kRowStep : kRowStep / 2;
                y = prev->getKVDefautlPos().y - step;
            }
            card->setCARD_STATE(open ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
            column.push_back(card);
            rest(card, Vec2(columnPos(int(c), 0).x, y), z++);
            card->setCOL(int(c));
            if (open)
                card->show();
            else
                card->hiden();
        }
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();
    fitColumns(false);

    restoreCounters(store.getIntegerForKey(kKeyTime, 0), store.getIntegerForKey(kKeyScore, 0),
                    store.getIntegerForKey(kKeyMove, 0));
    startTimer();

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();

    mVecUndo = loadUndoStack(store.getStringForKey(kKeyUndo, ""), mVec52Cards);
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
}
