/*
 * Ends play as soon as each foundation holds a full run, while the celebration follows 0.55 s
 * later.
 */
#include "spider/SpiderScene.h"

#include "engine/Actions.h"

void SpiderScene::checkAllGoalsFull() {
    for (const KVPile& goal : mVecGoals) {
        if (goal.size() != static_cast<size_t>(kRunLength)) return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.55),
                                       engine::CallFunc::create([this] { runEffectWin(); })));
    stopTimer();
    mPlaying = false;
}
