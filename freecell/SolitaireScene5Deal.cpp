// The two deals: a uniform shuffle and the "Winning Deal" drawn from four suit piles, both
// placed 7,7,7,7,6,6,6,6 face up and flown in row by row.
#include <algorithm>

#include "app/Common.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "freecell/SolitaireScene5.h"

namespace {
constexpr int kRowCount = 10;
}  // namespace

void SolitaireScene5::onStartRandomDeal() {
    onReset();
    mPlaying = true;
    startTimer();
    std::vector<KVCard*> pool = mVec52Cards;
    mVec52Cards.clear();

    Common& common = Common::getInstance();
    while (!pool.empty()) {
        const int r = common.KVrandom(0, static_cast<int>(pool.size()) - 1);
        mVec52Cards.push_back(pool[r]);
        pool.erase(pool.begin() + r);
    }
    dealPlacement();
    finishDeal(true);
}

void SolitaireScene5::onStartWinDeal() {
    onReset();
    mPlaying = true;
    startTimer();
    std::vector<KVCard*> pool = mVec52Cards;
    mVec52Cards.clear();

    auto piles = split4VecCardDeal(pool);
    std::vector<std::vector<KVCard*>> rows(kRowCount);
    for (int pass = 0; pass < kRowCount; ++pass) {
        for (int row = pass; row < kRowCount; ++row) {
            KVCard* card = getRandom4VecCard(piles);
            if (!card) break;
            rows[row].push_back(card);
            pool.erase(std::find(pool.begin(), pool.end(), card));
        }
    }
    for (const auto& row : rows) mVec52Cards.insert(mVec52Cards.end(), row.begin(), row.end());
    mVec52Cards.insert(mVec52Cards.end(), pool.begin(), pool.end());

    dealPlacement();
    finishDeal(false);
}

std::vector<std::vector<KVCard*>> SolitaireScene5::split4VecCardDeal(
    const std::vector<KVCard*>& cards) const {
    std::vector<std::vector<KVCard*>> piles(4);
    for (KVCard* card : cards) {
        const int suit = card->getKindCard();
        if (suit >= 1 && suit <= 4) piles[suit - 1].push_back(card);
    }
    return piles;
}

KVCard* SolitaireScene5::getRandom4VecCard(std::vector<std::vector<KVCard*>>& piles) {
    Common& common = Common::getInstance();
    int s = common.KVrandom(0, 3);
    for (int draws = 1; piles[s].empty() && draws < 5; ++draws) s = common.KVrandom(0, 3);
    if (piles[s].empty()) return nullptr;
    KVCard* card = piles[s].back();
    piles[s].pop_back();
    return card;
}

void SolitaireScene5::dealPlacement() {
    size_t k = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const int count = c < 4 ? 7 : 6;
        float delay = 0;
        for (int r = 0; r < count && k < mVec52Cards.size(); ++r, ++k) {
            KVCard* card = mVec52Cards[k];
            mVec7Cols[c].add(card, true);
            delay += 0.05f;
            card->setKVDefautlPos(columnPos(c, r));
            card->runEffectdistributeForMe(card->getPosition(), card->getKVDefautlPos(), delay,
                                           0.3f);
            card->setLocalZOrder(static_cast<int>(k));
            card->setKVDefautlZOrder(static_cast<int>(k));
            card->show();
        }
    }
}

void SolitaireScene5::finishDeal(bool randomDeal) {
    const int count = static_cast<int>(mVec52Cards.size());
    if (randomDeal)
        engine::log("mVec52Cards.size ran : %d", count);
    else
        engine::log("mVec52Cards.size : %d", count);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.25),
                                       engine::CallFunc::create([this] { checkHintAble(); })));
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();
}
