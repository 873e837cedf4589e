#include <unordered_set>

#include "app/Common.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "klondike/SolitaireScene.h"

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

std::string indicesText(const CardList& pile) {
    std::string text;
    for (size_t i = 0; i < pile.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(pile[i]->getIndex());
    }
    return text;
}

std::vector<std::string> split(const std::string& text, const char* separator) {
    return Common::splitString(text, separator);
}

}  // namespace

std::string SolitaireScene::goalsText() const {
    std::string text;
    for (size_t f = 0; f < mVecGoals.size(); ++f) {
        if (f > 0) text += '#';
        text += indicesText(mVecGoals[f]);
    }
    return text;
}

std::string SolitaireScene::viewHidenText() const { return indicesText(mVecViewHiden); }

std::string SolitaireScene::viewShowText() const { return indicesText(mVecViewShow); }

std::string SolitaireScene::sevenColsText() const {
    std::string text;
    for (size_t c = 0; c < mVec7Cols.size(); ++c) {
        if (c > 0) text += '#';
        const CardList& column = mVec7Cols[c];
        for (size_t i = 0; i < column.size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(column[i]->getIndex());
            text += column[i]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN ? ":1" : ":0";
        }
    }
    return text;
}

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

    mSeconds = store.getIntegerForKey(kKeyTime, 0);
    updateTime(0);
    startTimer();
    updateScore(store.getIntegerForKey(kKeyScore, 0));
    updateMove(store.getIntegerForKey(kKeyMove, 0));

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
    std::unordered_set<const KVCard*> placed;
    auto take = [&](const std::string& text) -> KVCard* {
        KVCard* card = findCardByIndex(KVUndo::textToInt(text));
        if (!card || !placed.insert(card).second) return nullptr;
        return card;
    };
    auto rest = [](KVCard* card, engine::Vec2 pos, int z) {
        card->setKVDefautlPos(pos);
        card->setPosition(pos);
        card->setKVDefautlZOrder(z);
        card->setLocalZOrder(z);
    };

    const std::vector<std::string> goalPieces = split(goals, "#");
    if (goalPieces.size() == size_t(kFoundationCount)) {
        for (int f = 0; f < kFoundationCount; ++f) {
            int z = kLoadedZOrder;
            for (const std::string& piece : split(goalPieces[f], ",")) {
                KVCard* card = take(piece);
                if (!card) continue;
                mVecGoals[f].push_back(card);
                rest(card, foundationPos(f), z);
                card->show();
                card->setCARD_STATE(KVCard::STATE_FOUNDATION);
                card->setCOL(f);
                card->setVisible(true);
                ++z;
            }
        }
    }

    int z = kLoadedZOrder;
    for (const std::string& piece : split(stock, ",")) {
        KVCard* card = take(piece);
        if (!card) continue;
        mVecViewHiden.push_back(card);
        rest(card, stockPos(), z);
        card->hiden();
        card->setCARD_STATE(KVCard::STATE_STOCK);
        card->setCOL(-1);
        card->setVisible(true);
        ++z;
    }

    z = kLoadedZOrder;
    int slot = 0;
    for (const std::string& piece : split(waste, ",")) {
        KVCard* card = take(piece);
        if (!card) continue;
        mVecViewShow.push_back(card);
        rest(card, wasteSlotPos(slot), z);
        card->show();
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(slot);
        card->setVisible(true);
        ++z;
        ++slot;
    }

    const std::vector<std::string> columnPieces = split(columns, "#");
    if (columnPieces.size() != size_t(kColumnCount)) return;
    for (int c = 0; c < kColumnCount; ++c) {
        CardList& column = mVec7Cols[c];
        z = kLoadedZOrder;
        for (const std::string& entry : split(columnPieces[c], ",")) {
            const std::vector<std::string> parts = split(entry, ":");
            if (parts.size() != 2) continue;
            KVCard* card = take(parts[0]);
            if (!card) continue;
            const bool open = KVUndo::textToInt(parts[1]) == 1;
            float y = mColTopY;
            if (!column.empty()) {
                const KVCard* last = column.back();
                const bool lastOpen = last->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
                y = last->getKVDefautlPos().y - (open && lastOpen ? 44.0f : 22.0f);
            }
            column.push_back(card);
            rest(card, columnPos(c, y), z);
            card->setCOL(c);
            card->setCARD_STATE(open ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
            if (open) {
                card->show();
            } else {
                card->hiden();
            }
            card->setVisible(true);
            ++z;
        }
    }
}
