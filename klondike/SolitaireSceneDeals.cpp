/*
 * Deals a new game: each start method resets the game, settles the card order and hands over to
 * layoutDeal, which fills the columns and then the stock from mVec52Cards. The piles get their
 * cards at once; only the cards' flight is spread over time, and the hint search waits for it.
 */
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "klondike/SolitaireScene.h"

namespace {

constexpr int kWinDealGroups = 10;

}  // namespace

void SolitaireScene::onStartRandomDeal() {
    startNewGame();
    shuffleCards();
    layoutDeal(true);
}

void SolitaireScene::onStartWinDeal() {
    startNewGame();
    orderWinningDeal(kWinDealGroups);
    layoutDeal(false);
}

std::array<SolitaireScene::CardList, 4> SolitaireScene::split4VecCardDeal(
    const CardList& cards) const {
    const std::vector<CardList> bySuit = splitBySuit(cards);
    return {bySuit[0], bySuit[1], bySuit[2], bySuit[3]};
}

KVCard* SolitaireScene::getRandom4VecCard(std::array<CardList, 4>& piles) {
    return drawFromRandomSuit(piles);
}

void SolitaireScene::layoutDeal(bool randomDeal) {
    size_t k = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        float t = 0;
        // k runs on across the columns, so column c takes the next c + 1 cards: column 0 takes
        // card 0, column 1 takes cards 1 and 2. The size test ends the deal early when buildTable
        // made fewer cards.
        for (int j = 0; j <= c && k < mVec52Cards.size(); ++j, ++k) {
            KVCard* card = mVec52Cards[k];
            t += 0.05f;
            // Every dealt card lies on a face-down one, so the column's face-down gap apart.
            const bool top = j == c;
            card->setKVDefautlPos(mVec7Cols[c].nextPos(top));
            mVec7Cols[c].add(card, top);
            card->runEffectdistributeForMe(card->getPosition(), card->getKVDefautlPos(), t, 0.3f);
            card->setLocalZOrder(int(k));
            card->setKVDefautlZOrder(int(k));
            if (top) card->show();
        }
    }
    float t = 0;
    for (; k < mVec52Cards.size(); ++k) {
        KVCard* card = mVec52Cards[k];
        t += 0.02f;
        mVecViewHiden.add(card, false);
        card->setKVDefautlPos(stockPos());
        card->runEffectdistributeForMe(card->getPosition(), stockPos(), t, 0.25f);
        card->setLocalZOrder(int(k));
        card->setKVDefautlZOrder(int(k));
    }
    if (randomDeal) {
        engine::log("mVec52Cards.size ran : %d", int(mVec52Cards.size()));
    } else {
        engine::log("mVec52Cards.size : %d", int(mVec52Cards.size()));
    }

    // Also ends a win celebration still looping on the scene.
    stopAllActions();
    // Has to come after stopAllActions, which would cancel it. With 24 cards in the stock t ends
    // at 0.48, so the hint search runs after 0.73 seconds.
    runAction(engine::Sequence::create(engine::DelayTime::create(t + 0.25f),
                                       engine::CallFunc::create([this] { checkHintAble(); })));
    sortCardsByZorder();
}
