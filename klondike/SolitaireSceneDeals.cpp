#include <algorithm>

#include "app/Common.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "klondike/SolitaireScene.h"

namespace {

constexpr int kWinDealGroups = 10;
// Five draws of a suit pile before getRandom4VecCard gives up.
constexpr int kSuitDraws = 5;

}  // namespace

void SolitaireScene::onStartRandomDeal() {
    onReset();
    mPlaying = true;
    startTimer();

    CardList deck;
    deck.swap(mVec52Cards);
    Common& common = Common::getInstance();
    while (!deck.empty()) {
        int r = common.KVrandom(0, int(deck.size()) - 1);
        mVec52Cards.push_back(deck[r]);
        deck.erase(deck.begin() + r);
    }
    layoutDeal(true);
}

void SolitaireScene::onStartWinDeal() {
    onReset();
    mPlaying = true;
    startTimer();

    CardList rest;
    rest.swap(mVec52Cards);
    std::array<CardList, 4> piles = split4VecCardDeal(rest);
    std::vector<CardList> groups(kWinDealGroups);
    for (int pass = 0; pass < kWinDealGroups; ++pass) {
        for (int g = pass; g < kWinDealGroups; ++g) {
            KVCard* card = getRandom4VecCard(piles);
            if (!card) break;
            groups[g].push_back(card);
            rest.erase(std::find(rest.begin(), rest.end(), card));
        }
    }
    for (const CardList& group : groups)
        mVec52Cards.insert(mVec52Cards.end(), group.begin(), group.end());
    // Whatever a failed draw left behind still gets dealt, so no card is ever lost.
    mVec52Cards.insert(mVec52Cards.end(), rest.begin(), rest.end());
    layoutDeal(false);
}

std::array<SolitaireScene::CardList, 4> SolitaireScene::split4VecCardDeal(
    const CardList& cards) const {
    std::array<CardList, 4> piles;
    for (KVCard* card : cards) {
        int suit = card->getKindCard();
        if (suit >= 1 && suit <= 4) piles[suit - 1].push_back(card);
    }
    return piles;
}

KVCard* SolitaireScene::getRandom4VecCard(std::array<CardList, 4>& piles) {
    Common& common = Common::getInstance();
    int n = common.KVrandom(0, 3);
    for (int draw = 1; draw < kSuitDraws && piles[n].empty(); ++draw) n = common.KVrandom(0, 3);
    if (piles[n].empty()) return nullptr;
    KVCard* card = piles[n].back();
    piles[n].pop_back();
    return card;
}

void SolitaireScene::layoutDeal(bool randomDeal) {
    size_t k = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        float t = 0;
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
    runAction(engine::Sequence::create(engine::DelayTime::create(t + 0.25f),
                                       engine::CallFunc::create([this] { checkHintAble(); })));
    sortCardsByZorder();
}
