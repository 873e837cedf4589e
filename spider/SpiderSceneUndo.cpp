#include <algorithm>

#include "spider/SpiderScene.h"

namespace {

void removeFrom(std::vector<KVCard*>& pile, KVCard* card) {
    auto it = std::find(pile.begin(), pile.end(), card);
    if (it != pile.end()) pile.erase(it);
}

}  // namespace

void SpiderScene::placeOnColumnForUndo(KVCard* card, int k) {
    Pile& column = mVec7Cols[k];
    engine::Vec2 home = columnPos(k);
    int z = 11;
    if (!column.empty()) {
        KVCard* top = column.back();
        const float step = top->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED ? 17.5f : 35.0f;
        home.y = top->getKVDefautlPos().y - step;
        z = top->getKVDefautlZOrder() + 1;
    }
    card->setKVDefautlPos(home);
    card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), home, z);
    card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
    card->setCOL(k);
    column.push_back(card);
}

void SpiderScene::processUndo(const KVUndo& record) {
    KVCard* card = record.card;
    if (!card) return;
    const int from = record.fromState;
    const int to = record.toState;
    const bool fromColumn = record.fromCol >= 0 && record.fromCol < kColumnCount;
    const bool toColumn = record.toCol >= 0 && record.toCol < kColumnCount;

    if (from == KVCard::STATE_COLUMN_OPEN && to == KVCard::STATE_COLUMN_OPEN) {
        if (!fromColumn) return;
        placeOnColumnForUndo(card, record.fromCol);
        if (toColumn) removeFrom(mVec7Cols[record.toCol], card);
        sortCardsByZorder();
    } else if (from == KVCard::STATE_COLUMN_CLOSED && to == KVCard::STATE_COLUMN_OPEN) {
        card->resetFlipCArd();
        card->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
    } else if (from == KVCard::STATE_COLUMN_OPEN && to == KVCard::STATE_FOUNDATION) {
        if (!fromColumn) return;
        placeOnColumnForUndo(card, record.fromCol);
        if (record.toCol >= 0 && record.toCol < kGoalCount)
            removeFrom(mVecGoals[record.toCol], card);
        sortCardsByZorder();
    } else if (from == KVCard::STATE_STOCK && to == KVCard::STATE_COLUMN_OPEN) {
        const int p = record.fromCol;
        if (p < 0 || p >= kStockPileCount) return;
        Pile& pile = mVecViewHiden[p];
        const int z = 10 * (p + 1) + static_cast<int>(pile.size());
        pile.push_back(card);
        const engine::Vec2 home = stockPos(p);
        card->setKVDefautlPos(home);
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), home, z);
        card->resetFlipCArd();
        card->setCARD_STATE(KVCard::STATE_STOCK);
        card->setCOL(p);
        if (toColumn) removeFrom(mVec7Cols[record.toCol], card);
        sortCardsByZorder();
    }
}
