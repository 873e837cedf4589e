// The saved game: nine keys ending in "Freecell", the undo stack included, so that a game
// survives leaving the scene and the application going to the background.
#include <charconv>
#include <string>
#include <vector>

#include "app/Common.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"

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

std::string joinIndices(const std::vector<KVCard*>& pile) {
    std::string text;
    for (size_t i = 0; i < pile.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(pile[i]->getIndex());
    }
    return text;
}

// A stored item names a card only when it is a plain decimal number.
int parseIndex(const std::string& item) {
    int value = 0;
    const char* end = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(item.data(), end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}
}  // namespace

std::string SolitaireScene5::goalsText() const {
    std::string text;
    for (int f = 0; f < kFoundationCount; ++f) {
        if (f) text += "#";
        text += joinIndices(mVecGoals[f]);
    }
    return text;
}

std::string SolitaireScene5::viewHidenText() const { return joinIndices(mVecViewHiden); }

std::string SolitaireScene5::viewShowText() const { return joinIndices(mVecViewShow); }

std::string SolitaireScene5::cols7Text() const {
    std::string text;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c) text += "#";
        const auto& column = mVec7Cols[c];
        for (size_t i = 0; i < column.size(); ++i) {
            if (i) text += ",";
            const bool open = column[i]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
            text += std::to_string(column[i]->getIndex()) + (open ? ":1" : ":0");
        }
    }
    return text;
}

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
    std::vector<bool> placed(53, false);
    auto take = [&](const std::string& item) -> KVCard* {
        KVCard* card = findCardByIndex(parseIndex(item));
        if (!card || placed[card->getIndex()]) return nullptr;
        placed[card->getIndex()] = true;
        return card;
    };
    auto rest = [](KVCard* card, Vec2 pos, int z) {
        card->setKVDefautlPos(pos);
        card->setPosition(pos);
        card->setKVDefautlZOrder(z);
        card->setLocalZOrder(z);
        card->setVisible(true);
    };

    const auto goals = Common::splitString(store.getStringForKey(kKeyGoals, ""), "#");
    if (goals.size() == static_cast<size_t>(kFoundationCount)) {
        for (int f = 0; f < kFoundationCount; ++f) {
            int z = 10;
            for (const auto& item : Common::splitString(goals[f], ",")) {
                KVCard* card = take(item);
                if (!card) continue;
                mVecGoals[f].push_back(card);
                rest(card, mVecGoalsBg[f]->getPosition(), z++);
                card->show();
                card->setCARD_STATE(KVCard::STATE_FOUNDATION);
                card->setCOL(f);
            }
        }
    }

    // This game never puts a card into its stock, so whatever the stock key holds is ignored.

    int slot = 0;
    for (const auto& item : Common::splitString(store.getStringForKey(kKeyViewShow, ""), ",")) {
        if (slot >= kFreeCellCount) break;  // more than four would lie beside the table
        KVCard* card = take(item);
        if (!card) continue;
        mVecViewShow.push_back(card);
        rest(card, mVecCellsBg[slot]->getPosition(), 10 + slot);
        card->show();
        card->setCARD_STATE(KVCard::STATE_WASTE);
        card->setCOL(slot);
        ++slot;
    }

    const auto cols = Common::splitString(store.getStringForKey(kKey7Cols, ""), "#");
    if (cols.size() == static_cast<size_t>(kColumnCount)) {
        for (int c = 0; c < kColumnCount; ++c) {
            int z = 10;
            for (const auto& item : Common::splitString(cols[c], ",")) {
                const auto parts = Common::splitString(item, ":");
                KVCard* card = parts.size() == 2 ? take(parts[0]) : nullptr;
                if (!card) continue;
                const bool open = parts[1] == "1";
                auto& column = mVec7Cols[c];
                float y = mColTopY;
                if (!column.empty()) {
                    const KVCard* prev = column.back();
                    const bool prevOpen = prev->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
                    const float step = open && prevOpen ? kRowStep : kRowStep / 2;
                    y = prev->getKVDefautlPos().y - step;
                }
                card->setCARD_STATE(open ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
                column.push_back(card);
                rest(card, Vec2(columnPos(c, 0).x, y), z++);
                card->setCOL(c);
                if (open)
                    card->show();
                else
                    card->hiden();
            }
        }
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();

    mSeconds = store.getIntegerForKey(kKeyTime, 0);
    updateTime(0);
    startTimer();
    updateScore(store.getIntegerForKey(kKeyScore, 0));
    updateMove(store.getIntegerForKey(kKeyMove, 0));

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();

    mVecUndo = loadUndoStack(store.getStringForKey(kKeyUndo, ""), mVec52Cards);
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
}
