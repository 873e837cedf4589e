/*
 * Keeps the score, move and time counters in step with their labels, runs the one-second play
 * timer, shows toasts and returns the table's frame to its idle look. Score and moves are clamped,
 * stored and then printed from the stored value, so number and text agree. The timer callback, the
 * reset and the restore all draw the clock through updateTime, which adds a second before it
 * prints.
 */
#include <cstdio>

#include "app/KorvaneToast.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "table/KVGameScene.h"

namespace {

const char* const kTimerKey = "KVGameScene.playTimer";

}  // namespace

void KVGameScene::updateScore(int value) {
    mScore = Counters::clamp(value);
    char text[32];
    std::snprintf(text, sizeof text, "Score : %03d", mScore);
    if (mScoreLabel) mScoreLabel->setString(text);
}

void KVGameScene::updateMove(int value) {
    mMoves = Counters::clamp(value);
    char text[32];
    std::snprintf(text, sizeof text, "Moves : %03d", mMoves);
    if (mMoveLabel) mMoveLabel->setString(text);
}

void KVGameScene::updateTime(float) {
    mSeconds = Counters::add(mSeconds, 1);
    char text[40];
    // Minutes are not carried into hours: 125 seconds read 02:05 and 3600 read 60:00.
    std::snprintf(text, sizeof text, "Time : %02d:%02d", mSeconds / 60, mSeconds % 60);
    if (mTimeLabel) mTimeLabel->setString(text);
}

void KVGameScene::restoreCounters(int seconds, int score, int moves) {
    mSeconds = Counters::clamp(seconds);
    updateTime(0);
    updateScore(score);
    updateMove(moves);
}

void KVGameScene::startTimer() {
    // A restart begins a fresh second rather than keeping the old timer's phase.
    unschedule(kTimerKey);
    // The key is what lets stopTimer, or a second startTimer, find and cancel this callback.
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kTimerKey);
}

void KVGameScene::stopTimer() { unschedule(kTimerKey); }

void KVGameScene::showToast(const std::string& text) {
    if (!mTableRoot) return;
    auto toast = KorvaneToast::create();
    if (!toast) return;
    // The move hands the toast to the table root, so from here on only the returned raw pointer
    // may be used.
    KorvaneToast* raw = mTableRoot->addChild(std::move(toast), 999);
    raw->setPosition(360, 150);
    raw->show(text, 3);
    mToastsShown.push_back(text);
}

void KVGameScene::resetFrame() {
    if (mButtonUndo) mButtonUndo->setOpacity(150);
    if (mButtonHint) mButtonHint->setOpacity(150);
    if (mActionHolder) mActionHolder->stopAllActions();
    if (mHintGhost) mHintGhost->setVisible(false);
    if (mWinPicture) {
        mWinPicture->stopAllActions();
        mWinPicture->setVisible(false);
    }
    // A deal may interrupt the circle while it fades its grey tint out; the cards must not
    // keep that tint into the new game.
    for (KVCard* card : mVec52Cards) card->setColor(engine::Color3B::white());
    // One below zero, because updateTime adds a second first: the clock lands on 0 and the label
    // reads 00:00.
    mSeconds = -1;
    updateTime(0);
    updateScore(0);
    updateMove(0);
    stopTimer();
    mPlaying = false;
}
