// The win test: run a quarter of a second after the last change of the table.
#include "freecell/SolitaireScene5.h"

void SolitaireScene5::checkWin() {
    for (const auto& goal : mVecGoals)
        if (goal.size() != 13) return;
    runEffectWin();
}
