#include "klondike/SolitaireScene.h"

void SolitaireScene::checkWin() {
    for (const CardList& foundation : mVecGoals) {
        if (foundation.size() != 13) return;
    }
    runEffectWin();
}
