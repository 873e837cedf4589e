#include "engine/Actions.h"
#include "klondike/SolitaireScene.h"

namespace {

// Tags the delayed win check on mActionHolder, so re-arming it replaces the pending one.
constexpr int kWinCheckTag = 7301;

}  // namespace

void SolitaireScene::scheduleWinCheck() {
    // Every re-evaluation of the hint follows a change of the table; the win is tested once
    // the table has stayed unchanged for a quarter of a second.
    mActionHolder->stopActionByTag(kWinCheckTag);
    auto check = engine::Sequence::create(engine::DelayTime::create(0.25),
                                          engine::CallFunc::create([this] { checkWin(); }));
    check->setTag(kWinCheckTag);
    mActionHolder->runAction(std::move(check));
}

void SolitaireScene::checkWin() {
    for (const KVPile& foundation : mVecGoals) {
        if (foundation.size() != 13) return;
    }
    runEffectWin();
}
