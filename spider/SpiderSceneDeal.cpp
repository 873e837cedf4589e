#include "spider/SpiderScene.h"

#include "engine/Actions.h"
#include "engine/Log.h"

void SpiderScene::onStartRandomDeal() {
    startNewGame();

    shuffleCards();
    engine::log("mVec52Cards.size ran : %d", static_cast<int>(mVec52Cards.size()));
    if (mVec52Cards.size() < static_cast<size_t>(54 + kStockPileCount * kStockPileSize)) return;

    // Columns row by row: four columns of six and six of five, only the top card open.
    int k = 0;
    float d = 0;
    for (int r = 0; k < 54; ++r) {
        for (int c = 0; c < kColumnCount && k < 54; ++c) {
            d += 0.02f;
            KVCard* card = mVec52Cards[k];
            const bool open = r == 5 || (r == 4 && c >= 4);
            const engine::Vec2 home(columnPos(c).x, mColTopY - kDealGap * r);
            mVec7Cols[c].add(card, open);
            card->setKVDefautlPos(home);
            card->runEffectdistributeForMe(card->getPosition(), home, d, 0.3f);
            card->setLocalZOrder(k);
            card->setKVDefautlZOrder(k);
            if (open) card->show();
            ++k;
        }
    }

    d = 0;
    for (int j = 0; j < kStockPileSize; ++j) {
        for (int p = 0; p < kStockPileCount; ++p) {
            d += 0.02f;
            KVCard* card = mVec52Cards[k++];
            mVecViewHiden[p].add(card, false);
            const engine::Vec2 home = stockPos(p);
            card->setKVDefautlPos(home);
            card->runEffectdistributeForMe(card->getPosition(), home, d, 0.25f);
            card->setLocalZOrder(60 + 10 * p + j);
            card->setKVDefautlZOrder(60 + 10 * p + j);
        }
    }

    // Ends a celebration still looping; the hint waits until the cards have landed.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(d + 0.25f),
                                       engine::CallFunc::create([this] { checkHintAble(); })));
    sortCardsByZorder();
}

void SpiderScene::onStartWinDeal() { onStartRandomDeal(); }

void SpiderScene::processTouchCardView(engine::Vec2 point) {
    for (const KVPile& pile : mVecViewHiden) {
        for (KVCard* card : pile) {
            if (card->hitTest(point)) {
                processTouchCardViewShow();
                return;
            }
        }
    }
}

void SpiderScene::processTouchCardViewShow() {
    int p = kStockPileCount - 1;
    while (p >= 0 && mVecViewHiden[p].empty()) --p;
    if (p < 0) return;
    if (mVecViewHiden[p].size() != static_cast<size_t>(kStockPileSize)) return;

    mLastTapCard = nullptr;
    mVecTriedCols.clear();

    // The pile leaves the stock as a whole, one card onto each column.
    const Pile dealt = mVecViewHiden[p];
    mVecViewHiden[p].clear();
    KVUndoGroup group;
    float d = 0;
    int z = 10;
    for (int c = 0; c < kColumnCount; ++c) {
        d += 0.02f;
        KVCard* card = dealt[c];
        KVPile& column = mVec7Cols[c];
        // Each card keeps its own gap: the deal's over a face-down card, 35 over a face-up one.
        const engine::Vec2 home = column.nextPos(true, kDealGap);
        // An empty column counts on from the last card dealt.
        z = column.empty() ? z + 1 : column.nextZ();
        const KVCard::CARD_STATE fromState = card->getCARD_STATE();
        const int fromCol = card->getCOL();
        card->setKVDefautlPos(home);
        card->runEffectMoveCardsWithCallBackZorderAndDelayTime(card->getPosition(), home, z, d);
        column.add(card, true);
        group.push_back({fromState, card->getCARD_STATE(), fromCol, c, card});
        card->show();
        updateColorCardsAtCol(c);
    }
    pushbackUndo(group);
    checkHintAble();
    sortCardsByZorder();
}
