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

std::string SpiderScene::goalsText() const { return PileText::joinPiles(mVecGoals); }

std::string SpiderScene::stockText() const { return PileText::joinPiles(mVecViewHiden); }

std::string SpiderScene::columnsText() const { return PileText::joinColumns(mVec7Cols); }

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

    // Cards come out of the pool, so each of the two copies of an index is placed at most
    // once however often a damaged text names it.
    auto rest = [](KVCard* card, engine::Vec2 pos, int z) {
        card->setKVDefautlPos(pos);
        card->setPosition(pos);
        card->setKVDefautlZOrder(z);
        card->setLocalZOrder(z);
        card->setVisible(true);
    };

    const auto goals = PileText::splitPiles(store.getStringForKey(key("kKeyGoals")), kGoalCount);
    for (size_t f = 0; f < goals.size(); ++f) {
        int z = 10 + 13 * int(f);
        for (KVCard* card : PileText::takePile(goals[f], mVecCardPool, kReading)) {
            mVecGoals[f].push_back(card);
            rest(card, goalPos(int(f)), z++);
            card->show();
            card->setCARD_STATE(KVCard::STATE_FOUNDATION);
            card->setCOL(int(f));
        }
    }

    const auto stock =
        PileText::splitPiles(store.getStringForKey(key("kKeyViewHiden")), kStockPileCount);
    for (size_t p = 0; p < stock.size(); ++p) {
        int z = 10 + 10 * int(p);
        for (KVCard* card : PileText::takePile(stock[p], mVecCardPool, kReading)) {
            mVecViewHiden[p].push_back(card);
            rest(card, stockPos(int(p)), z++);
            card->hiden();
            card->setCARD_STATE(KVCard::STATE_STOCK);
            card->setCOL(int(p));
        }
    }

    const auto columns =
        PileText::splitPiles(store.getStringForKey(key("kKey7Cols")), kColumnCount);
    for (size_t c = 0; c < columns.size(); ++c) {
        int z = 10;
        Pile& column = mVec7Cols[c];
        for (const auto& [card, up] : PileText::takeColumn(columns[c], mVecCardPool, kReading)) {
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
            rest(card, engine::Vec2(mColWidth * int(c) + 36, y), z++);
            card->setCOL(int(c));
            if (up) {
                card->show();
            } else {
                card->hiden();
            }
        }
    }

    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();
    fitColumns(false);

    restoreCounters(store.getIntegerForKey(key("kKeyTime"), 0),
                    store.getIntegerForKey(key("kKeyScore"), 0),
                    store.getIntegerForKey(key("kKeyMove"), 0));
    startTimer();

    if (mButtonHint) mButtonHint->setOpacity(255);
    checkHintAble();
    if (mButtonUndo) mButtonUndo->setOpacity(mVecUndo.empty() ? 150 : 255);
}
