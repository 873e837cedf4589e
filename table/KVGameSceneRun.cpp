#include "table/KVGameScene.h"

void KVGameScene::shadeMovableRun(const std::vector<KVCard*>& column, RunRule joins) {
    std::vector<KVCard*> open;
    for (KVCard* card : column) {
        card->ennableShadown(false);
        if (card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN) {
            open.push_back(card);
            card->ennableShadown(true);
        }
    }
    if (open.empty()) return;
    KVCard* top = open.back();
    top->ennableShadown(false);
    runEffectGoals(top->getKVDefautlPos(), top->getKindCard());

    for (size_t i = open.size() - 1; i > 0; --i) {
        KVCard* upper = open[i];
        KVCard* lower = open[i - 1];
        if (!joins(upper, lower)) break;
        upper->ennableShadown(false);
        lower->ennableShadown(false);
        runEffectGoals(upper->getKVDefautlPos(), upper->getKindCard());
        runEffectGoals(lower->getKVDefautlPos(), lower->getKindCard());
    }
}
