#include <cerrno>
#include <climits>
#include <cstdlib>

#include "spider/SpiderScene.h"

#include "app/Common.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Settings.h"

namespace {

// Leading decimal digits (with an optional sign); anything else reads as 0.
int toInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

std::string joinPiles(const std::vector<std::vector<KVCard*>>& piles) {
    std::string out;
    for (size_t p = 0; p < piles.size(); ++p) {
        if (p > 0) out += '#';
        for (size_t i = 0; i < piles[p].size(); ++i) {
            if (i > 0) out += ',';
            out += std::to_string(piles[p][i]->getIndex());
        }
    }
    return out;
}

}  // namespace

std::string SpiderScene::key(const char* stem) const {
    return std::string(stem) + mVariant.keySuffix;
}

std::string SpiderScene::goalsText() const { return joinPiles(mVecGoals); }

std::string SpiderScene::stockText() const { return joinPiles(mVecViewHiden); }

std::string SpiderScene::columnsText() const {
    std::string out;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0) out += '#';
        const Pile& column = mVec7Cols[c];
        for (size_t i = 0; i < column.size(); ++i) {
            if (i > 0) out += ',';
            out += std::to_string(column[i]->getIndex());
            out += column[i]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN ? ":1" : ":0";
        }
    }
    return out;
}

void SpiderScene::doSaveData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (mPlaying) {
        store.setBoolForKey(key("kKeyPlaying"), true);
        store.setStringForKey(key("kKeyGoals"), goalsText());
        store.setStringForKey(key("kKeyViewHiden"), stockText());
        store.setStringForKey(key("kKey7Cols"), columnsText());
        store.setIntegerForKey(key("kKeyScore"), mScore);
        store.setIntegerForKey(key("kKeyMove"), mMoves);
        store.setIntegerForKey(key("kKeyTime"), mSeconds);
    } else {
        store.setBoolForKey(key("kKeyPlaying"), false);
    }
    store.flush();
}

void SpiderScene::doLoadData() {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (!store.getBoolForKey(key("kKeyPlaying"), false)) {
        onStartWinDeal();
        return;
    }
    onReset();
    mPlaying = true;

    const auto goals = Common::splitString(store.getStringForKey(key("kKeyGoals")), "#");
    if (goals.size() == static_cast<size_t>(kGoalCount)) {
        for (int f = 0; f < kGoalCount; ++f) {
            int z = 10 + 13 * f;
            for (const std::string& entry : Common::splitString(goals[f], ",")) {
                KVCard* card = findCardByIndex(toInt(entry));
                if (!card) continue;
                mVecGoals[f].push_back(card);
                card->setKVDefautlPos(goalPos(f));
                card->setPosition(goalPos(f));
                card->setKVDefautlZOrder(z);
                card->setLocalZOrder(z);
                ++z;
                card->show();
                card->setCARD_STATE(KVCard::STATE_FOUNDATION);
                card->setCOL(f);
                card->setVisible(true);
            }
        }
    }

    const auto stock = Common::splitString(store.getStringForKey(key("kKeyViewHiden")), "#");
    if (stock.size() == static_cast<size_t>(kStockPileCount)) {
        for (int p = 0; p < kStockPileCount; ++p) {
            int z = 10 + 10 * p;
            for (const std::string& entry : Common::splitString(stock[p], ",")) {
                KVCard* card = findCardByIndex(toInt(entry));
                if (!card) continue;
                mVecViewHiden[p].push_back(card);
                card->setKVDefautlPos(stockPos(p));
                card->setPosition(stockPos(p));
                card->setKVDefautlZOrder(z);
                card->setLocalZOrder(z);
                ++z;
                card->hiden();
                card->setCARD_STATE(KVCard::STATE_STOCK);
                card->setCOL(p);
                card->setVisible(true);
            }
        }
    }

    const auto columns = Common::splitString(store.getStringForKey(key("kKey7Cols")), "#");
    if (columns.size() == static_cast<size_t>(kColumnCount)) {
        for (int c = 0; c < kColumnCount; ++c) {
            int z = 10;
            Pile& column = mVec7Cols[c];
            for (const std::string& entry : Common::splitString(columns[c], ",")) {
                const auto parts = Common::splitString(entry, ":");
                if (parts.empty()) continue;
                KVCard* card = findCardByIndex(toInt(parts[0]));
                if (!card) continue;
                // An entry that lost its flag is taken as face down.
                const bool up = parts.size() >= 2 && toInt(parts[1]) == 1;
                float y = mColTopY;
                if (!column.empty()) {
                    KVCard* top = column.back();
                    y = top->getKVDefautlPos().y;
                    if (!up || top->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN) {
                        y -= 17.5f;
                    } else {
                        y -= 35;
                    }
                }
                card->setCARD_STATE(up ? KVCard::STATE_COLUMN_OPEN : KVCard::STATE_COLUMN_CLOSED);
                column.push_back(card);
                const engine::Vec2 home(mColWidth * c + 36, y);
                card->setKVDefautlPos(home);
                card->setPosition(home);
                card->setKVDefautlZOrder(z);
                card->setLocalZOrder(z);
                ++z;
                card->setCOL(c);
                if (up) {
                    card->show();
                } else {
                    card->hiden();
                }
                card->setVisible(true);
            }
        }
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();

    mSeconds = store.getIntegerForKey(key("kKeyTime"), 0);
    updateTime(0);
    startTimer();
    updateScore(store.getIntegerForKey(key("kKeyScore"), 0));
    updateMove(store.getIntegerForKey(key("kKeyMove"), 0));

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
}
