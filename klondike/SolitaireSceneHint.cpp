/*
 * Finds one useful move and shows it on request. checkHintAble searches the piles in a fixed order
 * of preference and keeps the result in the mHint fields; it also re-arms the win check, so it
 * belongs after a change of the table. callbackButtonHint only reads those fields, places the
 * ghost card and lets startHintLoop repeat its glide.
 */
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Button.h"
#include "klondike/SolitaireScene.h"

namespace {

constexpr int kNoHint = -999;

}  // namespace

KVCard* SolitaireScene::findFrontCard7Col(const KVCard* card) const {
    const int c = columnOf(card);
    // A card outside the columns gives null instead of a negative index into mVec7Cols.
    return c < 0 ? nullptr : faceUpCardBelow(mVec7Cols[c], card);
}

void SolitaireScene::checkHintAble() {
    auto setHint = [this](KVCard* card, int fromState, int toState, int toIndex) {
        mHintCard = card;
        mHintFromState = fromState;
        mHintToState = toState;
        mHintFromCol = card->getCOL();
        mHintToIndex = toIndex;
    };
    auto search = [&]() -> bool {
        // Waste to a foundation: the newest fitting waste card wins.
        bool found = false;
        for (KVCard* card : mVecViewShow) {
            const int f = checkInsertCardsGoals(card);
            if (f >= 0) {
                setHint(card, KVCard::STATE_WASTE, KVCard::STATE_FOUNDATION, f);
                found = true;
            }
        }
        if (found) return true;
        // Column to a foundation: the rightmost fitting column wins.
        for (const CardList& column : mVec7Cols) {
            if (column.empty() || !column.back()->IsOpen()) continue;
            const int f = checkInsertCardsGoals(column.back());
            if (f >= 0) {
                setHint(column.back(), KVCard::STATE_COLUMN_OPEN, KVCard::STATE_FOUNDATION, f);
                found = true;
            }
        }
        if (found) return true;
        // The first match returns here, so the oldest fitting waste card wins, whereas the
        // foundation search above lets later matches overwrite earlier ones.
        for (KVCard* card : mVecViewShow) {
            const int n = checkInsert7CardsView(card);
            if (n >= 0) {
                setHint(card, KVCard::STATE_WASTE, KVCard::STATE_COLUMN_OPEN, n);
                return true;
            }
        }
        for (const CardList& column : mVec7Cols) {
            for (KVCard* card : column) {
                if (!card->IsOpen()) continue;
                const int n = checkInsert7CardsView(card);
                if (n < 0) continue;
                // Two kinds of pointless move are filtered out below. With a 6 lying on an open 7,
                // a column ending in another 7 is passed over; a king on face-down cards may still
                // go to an empty column, since that uncovers a card.
                const KVCard* front = findFrontCard7Col(card);
                const CardList& target = mVec7Cols[n];
                if (!front && card->getNumCard() == 13) {
                    // A king already at the bottom of a column gains nothing from an empty one.
                    if (target.empty() && column.front() == card) continue;
                } else if (front && !target.empty()) {
                    // Lying on an equivalent card already: the move changes nothing.
                    if (front->getNumCard() == target.back()->getNumCard()) continue;
                }
                setHint(card, KVCard::STATE_COLUMN_OPEN, KVCard::STATE_COLUMN_OPEN, n);
                return true;
            }
        }
        // The stock: some card in it can be used, so turning it is suggested.
        const int nextSlot = std::min(int(mVecViewShow.size()), wasteSlots() - 1);
        // nextSlot is where a turned card will land: slot 0 on an empty waste, slot 2 once it
        // holds two or more, matching processTouchCardViewHiden. The fitting card may lie anywhere
        // in the stock, not just next in turn.
        for (KVCard* card : mVecViewHiden) {
            if (checkInsertCardsGoals(card) >= 0) {
                setHint(card, KVCard::STATE_STOCK, KVCard::STATE_WASTE, nextSlot);
                found = true;
            }
        }
        if (found) return true;
        for (KVCard* card : mVecViewHiden) {
            if (checkInsert7CardsView(card) >= 0) {
                setHint(card, KVCard::STATE_STOCK, KVCard::STATE_WASTE, nextSlot);
                return true;
            }
        }
        return false;
    };
    // mHintCard keeps its old value here, so the two states, not the card, tell whether a hint
    // exists. With both at kNoHint the button ends in the toast.
    if (!search()) {
        mHintFromState = kNoHint;
        mHintToState = kNoHint;
    }
    if (mButtonHint) mButtonHint->setOpacity(255);
    scheduleWinCheck();
}

void SolitaireScene::startHintLoop() {
    // This also drops a win check still pending on mActionHolder; a found hint means that some
    // card still lay outside the foundations.
    mActionHolder->stopAllActions();
    auto glide = engine::CallFunc::create([this] {
        // Only starts the glide and returns at once; the delay after it paces the loop, restarting
        // the ghost from the hinted card every 0.75 seconds.
        mHintGhost->runEffectMoveCards(mHintCard->getKVDefautlPos(), mHintGhost->getKVDefautlPos());
    });
    mActionHolder->runAction(engine::RepeatForever::create(
        engine::Sequence::create(std::move(glide), engine::DelayTime::create(0.75))));
}

void SolitaireScene::callbackButtonHint() {
    // A visible ghost means a hint is already playing, so further presses are ignored.
    if (!mPlaying || !mHintGhost || mHintGhost->isVisible()) return;
    if (mHintCard && mHintToState == KVCard::STATE_FOUNDATION) {
        // Foundations run from 0 to 3; the branches below bound columns at 6 and waste slots at 2
        // in the same way.
        if (mHintToIndex > 3) return;
        mHintGhost->setVisible(true);
        mHintGhost->setPosition(mHintCard->getKVDefautlPos());
        mHintGhost->setIndex(mHintCard->getIndex());
        mHintGhost->setKVDefautlPos(foundationPos(mHintToIndex));
        startHintLoop();
    } else if (mHintCard && mHintToState == KVCard::STATE_COLUMN_OPEN) {
        if (mHintToIndex > 6) return;
        mHintGhost->setVisible(true);
        mHintGhost->setPosition(mHintCard->getKVDefautlPos());
        mHintGhost->setIndex(mHintCard->getIndex());
        mHintGhost->setKVDefautlPos(columnPos(mHintToIndex, nextCardYOnColumn(mHintToIndex)));
        startHintLoop();
    } else if (mHintCard && mHintFromState == KVCard::STATE_STOCK &&
               mHintToState == KVCard::STATE_WASTE) {
        if (mHintToIndex > 2) return;
        mHintGhost->hiden();
        mHintGhost->setVisible(true);
        mHintGhost->setPosition(mHintCard->getKVDefautlPos());
        mHintGhost->setKVDefautlPos(wasteSlotPos(mHintToIndex));
        startHintLoop();
    } else {
        showToast("No hint!");
    }
}

float SolitaireScene::nextCardYOnColumn(int column) const {
    const KVPile& target = mVec7Cols[column];
    return landingY(target, target.fan(), target.nextPos().y);
}
