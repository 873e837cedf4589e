#include <algorithm>
#include <cmath>

#include "spider/SpiderScene.h"

#include "engine/Touch.h"

bool SpiderScene::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = touch.getLocation();
    KVCard* picked = nullptr;
    for (KVCard* card : mVec52Cards) {
        if (isMovable(card) && card->hitTest(at)) {
            picked = card;
            break;
        }
    }
    const int c = picked ? columnOf(picked) : -1;
    if (c >= 0) {
        const Pile& column = mVec7Cols[c];
        auto it = std::find(column.begin(), column.end(), picked);
        for (; it != column.end(); ++it) {
            mVecTouchCards.push_back(*it);
            (*it)->setLocalZOrder((*it)->getKVDefautlZOrder() + 100);
        }
        return true;
    }
    mVecTouchCards.clear();
    processTouchCardView(at);
    return false;
}

void SpiderScene::onTouchMoved(const engine::Touch& touch) {
    const engine::Vec2 delta = touch.getDelta();
    const engine::Vec2 step(delta.x / mTableRoot->getScaleX(), delta.y / mTableRoot->getScaleY());
    for (KVCard* card : mVecTouchCards) card->setPosition(card->getPosition() + step);
}

void SpiderScene::onTouchEnded(const engine::Touch& touch) {
    const float distance = (touch.getLocation() - touch.getStartLocation()).length();
    if (!mVecTouchCards.empty()) {
        if (distance >= 15) {
            doFindGoadsPos(Pile(mVecTouchCards), touch.getLocation());
        } else {
            smartFindGoalsPos(Pile(mVecTouchCards));
        }
    }
    mVecTouchCards.clear();
}

void SpiderScene::onTouchCancelled(const engine::Touch&) {
    restoreTouchCards(0.25f);
    mVecTouchCards.clear();
}

void SpiderScene::restoreTouchCards(float duration) {
    for (KVCard* card : mVecTouchCards) card->runEffectRestoreCardForMe(duration);
}

void SpiderScene::doFindGoadsPos(const Pile& cards, engine::Vec2 point) {
    if (cards.empty()) return;
    // The column under the finger, in the table's space; the top row line stays in the scene's.
    const int c = static_cast<int>(std::floor(tableX(point) / mColWidth));
    if (point.y < 940 && c >= 0 && c < kColumnCount &&
        checkInsert7CardsViewByIndex(cards.front(), c)) {
        moveCardsToCol(cards, c);
    } else {
        restoreTouchCards(0.25f);
    }
}

bool SpiderScene::smartFindGoalsPos(const Pile& cards) {
    if (cards.empty()) return false;
    const int c = checkInsert7CardsView(cards.front(), false);
    if (c < 0) {
        restoreTouchCards(0.1f);
        return false;
    }
    if (mLastTapCard && mLastTapCard != cards.front()) mVecTriedCols.clear();
    mLastTapCard = cards.front();
    mVecTriedCols.push_back(c);
    moveCardsToCol(cards, c);
    return true;
}

void SpiderScene::moveCardsToCol(const Pile& cards, int c) {
    float y = mColTopY + 35;
    int z = 10;
    if (!mVec7Cols[c].empty()) {
        KVCard* top = mVec7Cols[c].back();
        y = top->getKVDefautlPos().y;
        z = top->getKVDefautlZOrder();
    }
    KVUndoGroup group;
    const bool turned = removeCardsTouch(cards, group);
    for (KVCard* card : cards) {
        z += 1;
        y -= 35;
        const engine::Vec2 home(mColWidth * c + 36, y);
        card->setKVDefautlPos(home);
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), home, z);
        group.push_back(
            {card->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN, card->getCOL(), c, card});
        card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        card->setCOL(c);
        mVec7Cols[c].push_back(card);
    }
    pushbackUndo(group);
    sortCardsByZorder();
    if (turned) {
        for (size_t i = 0; i < cards.size(); ++i) addScore();
    }
}

bool SpiderScene::removeCardsTouch(const Pile& cards, KVUndoGroup& group) {
    if (cards.empty()) return false;
    const int c = columnOf(cards.back());
    if (c < 0) return false;
    Pile& column = mVec7Cols[c];
    for (KVCard* card : cards) {
        auto it = std::find(column.begin(), column.end(), card);
        if (it != column.end()) column.erase(it);
    }
    if (column.empty()) return false;
    KVCard* top = column.back();
    if (top->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED) {
        top->runEffectFlipCard();
        group.push_back({KVCard::STATE_COLUMN_CLOSED, KVCard::STATE_COLUMN_OPEN, c, c, top});
        top->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        runEffectGoals(top->getKVDefautlPos(), top->getKindCard());
        return true;
    }
    if (top->getEnableShadown()) updateColorCards(Pile(column));
    return false;
}
