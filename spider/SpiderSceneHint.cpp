/*
 * Searches the table for a move worth suggesting and, on request, acts it out with a ghost card
 * while the real cards stay put. The search leaves its result in the mHint fields, and the button
 * handler only reads them, so the search has to run again after each change to the piles. It also
 * schedules the win check, which is how a finished move leads on to collecting a completed run.
 */
#include <algorithm>

#include "spider/SpiderScene.h"
#include "table/KVShake.h"

#include "engine/Actions.h"
#include "engine/Button.h"

KVCard* SpiderScene::findFrontCard7Col(KVCard* card) const {
    const int c = columnOf(card);
    return c < 0 ? nullptr : faceUpCardBelow(mVec7Cols[c], card);
}

void SpiderScene::checkHintAble() {
    bool found = false;
    for (int c = 0; c < kColumnCount && !found; ++c) {
        const KVPile& column = mVec7Cols[c];
        for (size_t i = 0; i < column.size(); ++i) {
            KVCard* card = column[i];
            if (!inMovableRun(card, column, CardRules::kSpiderColumns.joining)) continue;
            // With true, a card tapped last that has already visited all its possible columns
            // yields -1, so the search goes on to another card.
            const int d = checkInsert7CardsView(card, true);
            if (d < 0) continue;
            KVCard* front = findFrontCard7Col(card);
            // Only the bottom card of a movable run is worth moving, and moving a whole
            // column into an empty one gains nothing.
            if (!front) {
                if (i == 0 && mVec7Cols[d].empty()) continue;
            } else if (inMovableRun(front, column, CardRules::kSpiderColumns.joining)) {
                // With 9, 8, 7 on top, only the 9 gets past this: the 8 and the 7 each lie on a
                // card of the same run.
                continue;
            }
            mHintFromState = mHintToState = KVCard::STATE_COLUMN_OPEN;
            mHintCard = card;
            mHintFromCol = card->getCOL();
            mHintToIndex = d;
            found = true;
            break;
        }
    }
    if (!found) {
        // The highest pile left is the one the next deal takes.
        int p = kStockPileCount - 1;
        while (p >= 0 && mVecViewHiden[p].empty()) --p;
        if (p >= 0) {
            mHintFromState = mHintToState = KVCard::STATE_STOCK;
            mHintCard = nullptr;
            mHintFromCol = p;
        } else {
            // Matches neither branch of callbackButtonHint, which then falls through to the
            // message.
            mHintFromState = mHintToState = -999;
        }
    }
    if (mButtonHint) mButtonHint->setOpacity(255);
    scheduleWinCheck();
}

void SpiderScene::callbackButtonHint() {
    if (!mPlaying || !mHintGhost || !mActionHolder || mHintGhost->isVisible()) return;
    KVCard* ghost = mHintGhost;

    if (mHintToState == KVCard::STATE_COLUMN_OPEN) {
        const int d = mHintToIndex;
        if (d < 0 || d >= kColumnCount || !mHintCard) return;
        // The resting place, not the current position, since the card may still be moving.
        const engine::Vec2 from = mHintCard->getKVDefautlPos();
        ghost->stopAllActions();
        ghost->setVisible(true);
        ghost->setPosition(from);
        ghost->setIndex(mHintCard->getIndex());
        // Where the run would land: the column's next place, on a long column closed up.
        engine::Vec2 to = mVec7Cols[d].nextPos();
        if (!mVec7Cols[d].empty()) to.y = landingY(mVec7Cols[d], columnFan(), to.y);
        ghost->setKVDefautlPos(to);
        mActionHolder->stopAllActions();
        // The loop runs on the holder and restarts the ghost's move every 0.75 s.
        mActionHolder->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::CallFunc::create([ghost, from, to] {
                                         ghost->setPosition(from);
                                         ghost->runEffectMoveCards(from, to);
                                     }),
                                     engine::DelayTime::create(0.75))));
        return;
    }

    if (mHintFromState == KVCard::STATE_STOCK && mHintToState == KVCard::STATE_STOCK &&
        mHintFromCol >= 0 && mHintFromCol < kStockPileCount) {
        const engine::Vec2 home = stockPos(mHintFromCol);
        ghost->stopAllActions();
        ghost->setKVDefautlPos(home);
        ghost->setPosition(home);
        ghost->setVisible(true);
        ghost->hiden();
        mActionHolder->stopAllActions();
        // Setting the ghost back on its place every 2 s keeps any offset left by the shake from
        // adding up.
        mActionHolder->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([ghost] { ghost->runAction(KVShake::create(2.0f, 5.0f)); }),
            engine::DelayTime::create(2.0),
            engine::CallFunc::create([ghost, home] { ghost->setPosition(home); }))));
        return;
    }

    showToast("No hint!");
}
