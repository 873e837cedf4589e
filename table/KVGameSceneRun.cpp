/*
 * Works out which cards on top of a column may move together, and shades the face-up ones beneath
 * them. Columns are listed bottom first, so the top card is at the back. The face-up cards on top
 * become rule indices, CardRules measures the run they form, and that length is turned back into a
 * start position, which inMovableRun and shadeMovableRun compare with a card's place.
 */
#include <algorithm>

#include "table/KVGameScene.h"

int KVGameScene::ruleIndex(const KVCard* card) {
    return CardRules::indexOf(card->getNumCard(), card->getKindCard());
}

int KVGameScene::topRuleIndex(const std::vector<KVCard*>& pile) {
    return pile.empty() ? CardRules::kNoCard : ruleIndex(pile.back());
}

std::vector<int> KVGameScene::faceUpIndices(const std::vector<KVCard*>& column) {
    // Only the face-up cards on top count: a run never reaches past a face-down card.
    size_t first = column.size();
    while (first > 0 && column[first - 1]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN) --first;
    std::vector<int> open;
    for (size_t i = first; i < column.size(); ++i) open.push_back(ruleIndex(column[i]));
    return open;
}

size_t KVGameScene::movableRunStart(const std::vector<KVCard*>& column, CardRules::Joining rule) {
    const size_t length = CardRules::movableRunLength(faceUpIndices(column), rule);
    // With 9 cards and a run of 3 the run starts at position 6; a run of 0 gives the column's
    // size, which no card reaches.
    return column.size() - length;
}

KVCard* KVGameScene::faceUpCardBelow(const std::vector<KVCard*>& column, const KVCard* card) {
    auto it = std::find(column.begin(), column.end(), card);
    // A card that is not in the column and one at its very bottom both have nothing below them to
    // return.
    if (it == column.end() || it == column.begin()) return nullptr;
    KVCard* below = *(it - 1);
    return below->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN ? below : nullptr;
}

bool KVGameScene::inMovableRun(const KVCard* card, const std::vector<KVCard*>& column,
                               CardRules::Joining rule) {
    if (!card || card->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN) return false;
    auto it = std::find(column.begin(), column.end(), card);
    if (it == column.end()) return false;
    return size_t(it - column.begin()) >= movableRunStart(column, rule);
}

void KVGameScene::shadeMovableRun(const std::vector<KVCard*>& column, CardRules::Joining rule) {
    const size_t start = movableRunStart(column, rule);
    std::vector<KVCard*> run;
    for (size_t i = 0; i < column.size(); ++i) {
        KVCard* card = column[i];
        const bool open = card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
        // Set for each card, so a card that has joined the run loses its old shadow; face-down
        // cards are not dimmed either.
        card->ennableShadown(open && i < start);
        if (open && i >= start) run.push_back(card);
    }
    // Also keeps run.back() and run.size() - 1 below from working on an empty list.
    if (run.empty()) return;
    // A burst on the top card, then on both cards of every joined pair down the run.
    KVCard* top = run.back();
    runEffectGoals(top->getKVDefautlPos(), top->getKindCard());
    // Three cards give five bursts: the top one, then the pairs 2 and 1, 1 and 0. Stopping at 1
    // keeps i - 1 within the run.
    for (size_t i = run.size() - 1; i > 0; --i) {
        runEffectGoals(run[i]->getKVDefautlPos(), run[i]->getKindCard());
        runEffectGoals(run[i - 1]->getKVDefautlPos(), run[i - 1]->getKindCard());
    }
}
