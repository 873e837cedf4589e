// The win test: run a quarter of a second after the last change of the table.
#include "engine/Actions.h"
#include "freecell/SolitaireScene5.h"

void SolitaireScene5::scheduleWinCheck() {
    mActionHolder->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25), engine::CallFunc::create([this] { checkWin(); })));
}

void SolitaireScene5::checkWin() {
    for (const KVPile& goal : mVecGoals)
        if (goal.size() != 13) return;
    runEffectWin();
}
