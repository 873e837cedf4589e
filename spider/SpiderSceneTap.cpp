#include <algorithm>

#include "spider/SpiderScene.h"
#include "table/CardRules.h"

int SpiderScene::checkInsert7CardsView(KVCard* card, bool forHint) const {
    std::vector<int> candidates;
    for (int c = 0; c < kColumnCount; ++c) {
        // A column is never offered the cards it holds.
        if (!mVec7Cols[c].contains(card) && checkInsert7CardsViewByIndex(card, c))
            candidates.push_back(c);
    }
    if (candidates.empty()) return -1;
    if (mLastTapCard && card == mLastTapCard) {
        // Tapping the same card again walks through the columns it has not visited yet.
        for (int c : candidates) {
            if (std::find(mVecTriedCols.begin(), mVecTriedCols.end(), c) == mVecTriedCols.end()) {
                return c;
            }
        }
        return forHint ? -1 : GetBestColChooise(candidates, card);
    }
    return GetBestColChooise(candidates, card);
}

int SpiderScene::GetBestColChooise(const std::vector<int>& candidates, KVCard* card) const {
    // A column's score is its movable run, plus 15 for a top card of the moved card's suit
    // where suits count; the lowest-numbered column with the highest score wins.
    std::vector<std::pair<int, int>> scored;
    int highest = 0;
    for (int c : candidates) {
        if (c < 0 || c >= kColumnCount) continue;
        const KVPile& column = mVec7Cols[c];
        int score = static_cast<int>(
            CardRules::movableRunLength(faceUpIndices(column), CardRules::kSpiderColumns.joining));
        if (mVariant.suitsCount && card && !column.empty() &&
            column.back()->getKindCard() == card->getKindCard()) {
            score += 15;
        }
        scored.emplace_back(c, score);
        highest = std::max(highest, score);
    }
    int best = -1;
    for (auto [c, score] : scored) {
        if (score == highest && (best < 0 || c < best)) best = c;
    }
    return best;
}
