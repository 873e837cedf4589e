// The two deals: a uniform shuffle and the "Winning Deal" drawn from four suit piles, both
// placed 7,7,7,7,6,6,6,6 face up and flown in row by row.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "freecell/SolitaireScene5.h"

namespace {
constexpr int kRowCount = 10;
}  // namespace

// The order of steps matters: the shuffle settles the sequence of mVec52Cards, and dealPlacement
// then hands the cards out in exactly that sequence.
void SolitaireScene5::onStartRandomDeal() {
    startNewGame();
    shuffleCards();
    dealPlacement();
    finishDeal(true);
}

void SolitaireScene5::onStartWinDeal() {
    startNewGame();
    orderWinningDeal(kRowCount);
    dealPlacement();
    finishDeal(false);
}

std::vector<std::vector<KVCard*>> SolitaireScene5::split4VecCardDeal(
    const std::vector<KVCard*>& cards) const {
    return splitBySuit(cards);
}

KVCard* SolitaireScene5::getRandom4VecCard(std::vector<std::vector<KVCard*>>& piles) {
    return drawFromRandomSuit(piles);
}

void SolitaireScene5::dealPlacement() {
    size_t k = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        // With the eight columns this uses the pack exactly: 4 * 7 + 4 * 6 = 52.
        const int count = c < 4 ? 7 : 6;
        float delay = 0;
        // k runs on across the columns, so column 0 takes cards 0 to 6 and column 4 starts at card
        // 28. The size test ends the deal early if there are fewer cards.
        for (int r = 0; r < count && k < mVec52Cards.size(); ++r, ++k) {
            KVCard* card = mVec52Cards[k];
            mVec7Cols[c].add(card, true);
            // The delay starts again at 0 in each column, so cards of one row leave together: row
            // 0 after 0.05 s, row 6 after 0.35 s.
            delay += 0.05f;
            // Must come before the flight, which reads this resting place as its target.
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
    // Drops a hint check still waiting on the scene from an earlier deal, so only the one started
    // below runs.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.25),
                                       engine::CallFunc::create([this] { checkHintAble(); })));
    for (int c = 0; c < kColumnCount; ++c) updateColorCardsAtCol(c);
    sortCardsByZorder();
}
