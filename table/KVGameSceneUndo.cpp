#include "engine/Button.h"
#include "table/KVGameScene.h"

void KVGameScene::onUndo() {
    if (!mPlaying || mVecUndo.empty()) return;
    // The reversals run on a copy, so the group can be dropped afterwards whatever they do.
    const KVUndoGroup group = mVecUndo.back();
    for (const KVUndo& record : group) processUndo(record);
    fitColumns(true);
    mVecUndo.pop_back();
    if (mVecUndo.empty() && mButtonUndo) mButtonUndo->setOpacity(150);
    afterUndoGroup();
    if (mActionHolder) mActionHolder->stopAllActions();
    if (mHintGhost) mHintGhost->setVisible(false);
    sortCardsByZorder();
    checkHintAble();
    addMove();
    countMove();
    noteTableChanged();
}

void KVGameScene::pushbackUndo(const KVUndoGroup& group) {
    // The move has placed its cards; a column it made too long closes up, one it
    // shortened opens out again.
    fitColumns(true);
    if (mButtonUndo) mButtonUndo->setOpacity(255);
    mVecUndo.push_back(group);
    // Cancels a running hint loop and a pending win check; checkHintAble arms them again.
    if (mActionHolder) mActionHolder->stopAllActions();
    if (mHintGhost) mHintGhost->setVisible(false);
    checkHintAble();
    addMove();
    countMove();
    noteTableChanged();
}
