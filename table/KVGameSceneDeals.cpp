/*
 * Sets the order of mVec52Cards for a deal and starts play on a fresh table. shuffleCards draws a
 * fully random order, while orderWinningDeal puts suit-drawn groups in front and the remaining
 * cards behind them. Both swap the member into a local vector and refill it, so a card is neither
 * lost nor doubled.
 */
#include <algorithm>

#include "app/Common.h"
#include "table/KVGameScene.h"

void KVGameScene::startNewGame() {
    onReset();
    mPlaying = true;
    startTimer();
    noteTableReplaced();
}

void KVGameScene::shuffleCards() {
    std::vector<KVCard*> deck;
    deck.swap(mVec52Cards);
    Common& common = Common::getInstance();
    while (!deck.empty()) {
        // Both bounds can be drawn, so the last card left is picked from the range 0 to 0.
        const int r = common.KVrandom(0, int(deck.size()) - 1);
        mVec52Cards.push_back(deck[size_t(r)]);
        deck.erase(deck.begin() + r);
    }
}

void KVGameScene::orderWinningDeal(int groups) {
    std::vector<KVCard*> rest;
    rest.swap(mVec52Cards);
    std::vector<std::vector<KVCard*>> piles = splitBySuit(rest);
    std::vector<std::vector<KVCard*>> dealt(size_t(std::max(groups, 0)));
    for (int pass = 0; pass < groups; ++pass) {
        // Group g takes part in passes 0 to g and so ends with g + 1 cards: 7 groups take 28
        // cards, the first 1 and the last 7. If the draw runs dry the groups just stay shorter.
        for (int g = pass; g < groups; ++g) {
            KVCard* card = drawFromRandomSuit(piles);
            if (!card) break;
            dealt[size_t(g)].push_back(card);
            rest.erase(std::find(rest.begin(), rest.end(), card));
        }
    }
    for (const auto& group : dealt)
        mVec52Cards.insert(mVec52Cards.end(), group.begin(), group.end());
    mVec52Cards.insert(mVec52Cards.end(), rest.begin(), rest.end());
}

std::vector<std::vector<KVCard*>> KVGameScene::splitBySuit(const std::vector<KVCard*>& cards) {
    std::vector<std::vector<KVCard*>> piles(4);
    for (KVCard* card : cards) {
        const int suit = card->getKindCard();
        // A card with a suit outside 1 to 4 joins no pile here; in orderWinningDeal it stays in
        // the rest.
        if (suit >= 1 && suit <= 4) piles[size_t(suit - 1)].push_back(card);
    }
    return piles;
}

int KVGameScene::randomSuitPile() { return Common::getInstance().KVrandom(0, 3); }
