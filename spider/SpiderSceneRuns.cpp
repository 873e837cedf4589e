#include <algorithm>
#include <cmath>

#include "spider/SpiderScene.h"
#include "table/CardRules.h"

#include "engine/Actions.h"

void SpiderScene::checkWin() {
    const int f = GetIndexOfEmptyGoals();
    if (f >= 0) {
        for (int c = 0; c < kColumnCount; ++c) {
            Pile run = get13CardsWinOfCol(Pile(mVec7Cols[c]));
            if (!run.empty()) {
                // One run per check; the next check follows 0.25 s after this move.
                moveCardsToGoals(run, f);
                return;
            }
        }
    }
    checkAllGoalsFull();
}

SpiderScene::Pile SpiderScene::get13CardsWinOfCol(Pile column) const {
    // Suits count for a completed run in the 2- and 4-suit members only.
    const CardRules::Joining joining =
        mVariant.suitsCount ? CardRules::Joining::SameSuit : CardRules::Joining::AnySuit;
    if (!CardRules::endsInCompleteRun(faceUpIndices(column), joining)) return {};
    return Pile(column.end() - kRunLength, column.end());
}

void SpiderScene::moveCardsToGoals(const Pile& run, int f) {
    if (run.empty() || f < 0 || f >= kGoalCount) return;
    const int suit = mVariant.burstSuit != 0 ? mVariant.burstSuit : run.front()->getKindCard();
    int z = 13 * f + 10;
    const float a = f < 5 ? 1.57f : 0.0f;

    // The run joins the group of the action that completed it, so one undo takes both
    // back. A game read back with a completed run still on the table joins the newest
    // stored group, the one that completed it; with no stored group (an older store) the
    // run goes home for good. A group of its own would
    // let Undo put it back, the next check send it home again and score it once more.
    KVUndoGroup unrecorded;
    KVUndoGroup& group = mVecUndo.empty() ? unrecorded : mVecUndo.back();
    KVUndoGroup kept = std::move(group);
    group.clear();

    const engine::Vec2 home = goalPos(f);
    float d = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        KVCard* card = run[i];
        d += 0.02f;
        removeCardsTouch(Pile{card}, group);
        card->setKVDefautlPos(home);
        card->setLocalZOrder(z + 333);
        card->setKVDefautlZOrder(z);
        card->stopAllActions();
        const engine::Vec2 start = card->getPosition();
        engine::BezierConfig curve;
        curve.controlPoint1 =
            start + engine::Vec2(90 * std::sin(a - 0.785f), 90 * std::cos(a - 0.785f));
        curve.controlPoint2 = start + engine::Vec2(127.27922f * std::sin(a - 0.3925f),
                                                   127.27922f * std::cos(a - 0.3925f));
        curve.endPosition = home;
        const int rest = z;
        std::vector<std::unique_ptr<engine::FiniteTimeAction>> steps;
        steps.push_back(engine::DelayTime::create(d));
        steps.push_back(engine::BezierTo::create(0.35, curve));
        steps.push_back(engine::CallFunc::create([card, rest] { card->setLocalZOrder(rest); }));
        if (i + 1 == run.size()) {
            // The burst greets the last card as it lands.
            steps.push_back(
                engine::CallFunc::create([this, home, suit] { runEffectGoals(home, suit); }));
        }
        card->runAction(engine::Sequence::create(std::move(steps)));

        const KVCard::CARD_STATE fromState = card->getCARD_STATE();
        const int fromCol = card->getCOL();
        mVecGoals[f].add(card);
        group.push_back({fromState, KVCard::STATE_FOUNDATION, fromCol, f, card});
        sortCardsByZorder();
        scoreMove(fromState, KVCard::STATE_FOUNDATION, false, 1);
        z += 1;
    }
    group.insert(group.end(), kept.begin(), kept.end());
    fitColumns(true);
    checkHintAble();
}

void SpiderScene::checkAllGoalsFull() {
    for (const KVPile& goal : mVecGoals) {
        if (goal.size() != static_cast<size_t>(kRunLength)) return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.55),
                                       engine::CallFunc::create([this] { runEffectWin(); })));
    // The win counts now: a deal within the celebration's delay must not make it a loss.
    endWonGame();
}

void SpiderScene::scheduleWinCheck() {
    if (!mActionHolder) return;
    mActionHolder->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25), engine::CallFunc::create([this] { checkWin(); })));
}
