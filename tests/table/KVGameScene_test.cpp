/*
 * Drives the common frame of the card games through a test table that writes the game-specific
 * steps it is asked for into a journal. Each test builds its own table, usually deals, then calls
 * the frame or taps its buttons and reads labels, button opacity, the undo stack and the journal.
 * Moves and undos work on the same state: both count, both stop a running hint and whatever waits
 * on the action holder, and both ask for a new hint check. The journal shows the order of these
 * steps, which matters most for reset, load and save.
 */
#include "table/KVGameScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/KorvaneToast.h"
#include "app/SceneSwitch.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/table/TestTable.h"

namespace {

using engine::Vec2;

// Gives the journal entries added after a mark. The mark must be a size read earlier from the same
// journal, so that it never lies beyond the end.
std::vector<std::string> since(const std::vector<std::string>& journal, size_t from) {
    return {journal.begin() + long(from), journal.end()};
}

TEST(GameFrame, BuildsInOrderThenResetsAndLoads) {
    TableFixture t;
    ASSERT_TRUE(t.built);
    // load comes after reset; the other way round, the reset would wipe out what had just been
    // read.
    EXPECT_EQ(t.scene->journal,
              (std::vector<std::string>{"buildTable", "buildMarkers", "reset", "load"}));
    EXPECT_EQ(t.scene->mScoreLabel->getString(), "Score : 000");
    EXPECT_EQ(t.scene->mTimeLabel->getString(), "Time : 00:00");
    EXPECT_EQ(t.scene->mMoveLabel->getString(), "Moves : 000");
    for (engine::Label* label : {t.scene->mScoreLabel, t.scene->mTimeLabel, t.scene->mMoveLabel}) {
        EXPECT_EQ(label->getParent(), t.scene->mTableRoot);
        EXPECT_EQ(label->getLocalZOrder(), 888);
        EXPECT_FLOAT_EQ(label->getFontSize(), 34);
        EXPECT_FLOAT_EQ(label->getPositionY(), 1140);
    }
    EXPECT_EQ(t.scene->mWinPicture->getParent(), t.scene->mTableRoot);
    EXPECT_EQ(t.scene->mWinPicture->getLocalZOrder(), 888);
    EXPECT_FALSE(t.scene->mWinPicture->isVisible());
    // Building the table does not start a game; that takes a deal.
    EXPECT_FALSE(t.scene->isPlaying());
}

TEST(GameFrame, ButtonsSitOnTheSceneWithUndoAndHintInactive) {
    TableFixture t;
    struct Case {
        const char* text;
        Vec2 pos;
        int opacity;
    };
    // An opacity of 150 marks a button as inactive and 255 as active.
    const Case cases[] = {{"Undo", {650, 50}, 150},
                          {"Hint", {550, 50}, 150},
                          {"Random Deal", {210, 50}, 255},
                          {"Winning Deal", {405, 50}, 255},
                          {"Back", {60, 50}, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Button* found = nullptr;
        for (engine::Node* child : t.scene->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            if (!button) continue;
            // A button's text is held by a label among its children, so the search goes one level
            // down.
            for (engine::Node* inner : button->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(inner);
                if (label && label->getString() == c.text) found = button;
            }
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPosition(), c.pos);
        EXPECT_EQ(found->getOpacity(), c.opacity);
    }
    // Ties the two members to the buttons found by their text, since both lookups must agree on
    // the position.
    EXPECT_EQ(t.scene->mButtonUndo->getPosition(), Vec2(650, 50));
    EXPECT_EQ(t.scene->mButtonHint->getPosition(), Vec2(550, 50));
}

TEST(GameFrame, ADealShowsZeroCountersAndTheClockTicks) {
    TableFixture t;
    // Sets figures other than zero first, so the zeros seen below must come from the deal.
    t.scene->updateScore(35);
    t.scene->updateMove(12);
    t.scene->onStartRandomDeal();
    EXPECT_TRUE(t.scene->isPlaying());
    EXPECT_EQ(t.scene->mScoreLabel->getString(), "Score : 000");
    EXPECT_EQ(t.scene->mTimeLabel->getString(), "Time : 00:00");
    EXPECT_EQ(t.scene->mMoveLabel->getString(), "Moves : 000");
    t.host->advance(1.0);
    EXPECT_EQ(t.scene->mTimeLabel->getString(), "Time : 00:01");
    t.host->advance(2.0);
    EXPECT_EQ(t.scene->getSeconds(), 3);
    t.scene->onReset();  // the reset stops the clock
    t.host->advance(2.0);
    EXPECT_EQ(t.scene->getSeconds(), 0);
    EXPECT_EQ(t.scene->mTimeLabel->getString(), "Time : 00:00");
}

TEST(GameFrame, CounterTexts) {
    TableFixture t;
    struct TimeCase {
        int before;
        const char* text;
    };
    // The timer step adds the second before it draws.
    for (const TimeCase& c : {TimeCase{0, "Time : 00:01"}, TimeCase{58, "Time : 00:59"},
                              TimeCase{59, "Time : 01:00"}, TimeCase{3598, "Time : 59:59"},
                              TimeCase{3599, "Time : 60:00"}, TimeCase{5999, "Time : 100:00"}}) {
        // Sets the clock directly, which avoids waiting for an hour. Minutes are not carried into
        // hours: 3599 + 1 = 3600 shows 60:00, and 6000 shows 100:00.
        t.scene->mSeconds = c.before;
        t.scene->updateTime(0);
        EXPECT_EQ(t.scene->mTimeLabel->getString(), c.text);
    }
    // Three digits are a minimum width, so a longer score is printed in full.
    t.scene->updateScore(1005);
    EXPECT_EQ(t.scene->mScoreLabel->getString(), "Score : 1005");
    t.scene->updateScore(5);
    t.scene->addScore();
    EXPECT_EQ(t.scene->mScoreLabel->getString(), "Score : 010");
    t.scene->updateMove(7);
    t.scene->addMove();
    EXPECT_EQ(t.scene->mMoveLabel->getString(), "Moves : 008");
    EXPECT_EQ(t.scene->getMoves(), 8);
}

TEST(GameFrame, RecordingAMoveActivatesUndoStopsTheHintAndCounts) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    bool fired = false;
    // Stands in for something scheduled on the action holder, such as a hint. Recording a move
    // must cancel it, or it would act on cards that have moved since.
    t.scene->mActionHolder->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25), engine::CallFunc::create([&] { fired = true; })));
    t.scene->mHintGhost->setVisible(true);
    const size_t mark = t.scene->journal.size();
    t.scene->move(3);
    EXPECT_EQ(t.scene->mButtonUndo->getOpacity(), 255);
    EXPECT_EQ(t.scene->mVecUndo.size(), 1u);
    EXPECT_FALSE(t.scene->mHintGhost->isVisible());
    EXPECT_EQ(since(t.scene->journal, mark), std::vector<std::string>{"checkHint"});
    EXPECT_EQ(t.scene->getMoves(), 1);
    // Well past the 0.25 s delay, so the callback would have run by now if it were still alive.
    t.host->advance(1.0);
    EXPECT_FALSE(fired);
}

TEST(GameFrame, UndoOnceAfterOneMoveCountsTwoAndDimsUndo) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    KVCard* card = t.scene->mVec52Cards[5];
    const float x = card->getPositionX();
    t.scene->move(5);
    t.scene->mHintGhost->setVisible(true);
    const size_t mark = t.scene->journal.size();
    t.host->tap({650, 50});  // the Undo button
    // Undo counts as a move itself: one move and one undo make 2, not 0.
    EXPECT_EQ(t.scene->getMoves(), 2);
    EXPECT_EQ(t.scene->mMoveLabel->getString(), "Moves : 002");
    EXPECT_EQ(t.scene->mButtonUndo->getOpacity(), 150);
    EXPECT_TRUE(t.scene->mVecUndo.empty());
    EXPECT_FALSE(t.scene->mHintGhost->isVisible());
    EXPECT_FLOAT_EQ(card->getPositionX(), x);
    // An undo entry lists the card's index and then the record's four numbers. Card 5 of the
    // vector has index 6.
    EXPECT_EQ(since(t.scene->journal, mark),
              (std::vector<std::string>{"undo 6:4:4:0:1", "afterUndo", "checkHint"}));
    // At 150 the button ignores the tap; called directly, the empty stack still does nothing.
    t.host->tap({650, 50});
    t.scene->onUndo();
    EXPECT_EQ(t.scene->getMoves(), 2);
}

TEST(GameFrame, UndoTakesBackTheNewestGroupFirstRecordFirst) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    auto& cards = t.scene->mVec52Cards;
    t.scene->move(0);
    // Three records form one group: they count as a single move and are taken back by a single
    // undo. The last record has no card and is written with -1 as its index.
    t.scene->pushbackUndo(
        {KVUndo{3, 4, 2, 2, cards[1]}, KVUndo{4, 4, 1, 2, cards[2]}, KVUndo{4, 4, 1, 2, nullptr}});
    const size_t mark = t.scene->journal.size();
    t.scene->onUndo();
    EXPECT_EQ(since(t.scene->journal, mark),
              (std::vector<std::string>{"undo 2:3:4:2:2", "undo 3:4:4:1:2", "undo -1:4:4:1:2",
                                        "afterUndo", "checkHint"}));
    EXPECT_EQ(t.scene->mVecUndo.size(), 1u);
    EXPECT_EQ(t.scene->mButtonUndo->getOpacity(), 255);  // a group is left
    // One for move, one for the group and one for the undo.
    EXPECT_EQ(t.scene->getMoves(), 3);
}

TEST(GameFrame, UndoOutsideAGameDoesNothing) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    t.scene->move(0);
    // The button is still fully opaque here and lets the tap through, so it is the handler that
    // has to notice that no game is running.
    t.scene->mPlaying = false;  // as after a win
    const size_t mark = t.scene->journal.size();
    t.host->tap({650, 50});
    EXPECT_EQ(t.scene->getMoves(), 1);
    EXPECT_EQ(t.scene->mVecUndo.size(), 1u);
    EXPECT_EQ(since(t.scene->journal, mark), std::vector<std::string>{});
}

TEST(GameFrame, UndoStopsWhatWaitsOnTheActionHolder) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    t.scene->move(0);
    bool fired = false;
    // The same rule as for a new move: nothing scheduled before an undo may run after it.
    t.scene->mActionHolder->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25), engine::CallFunc::create([&] { fired = true; })));
    t.scene->onUndo();
    t.host->advance(1.0);
    EXPECT_FALSE(fired);
}

TEST(GameFrame, TableRootPositionFollowsTheScreenShape) {
    struct Case {
        engine::Size frame;
        Vec2 pos;
        float scaleX, scaleY;
    };
    // The layout is 720 by 1280, and the table is squeezed along the axis where the screen is
    // relatively longer. 1080 x 2160 is 1.5 times as wide, where 1920 of 2160 would keep the
    // shape, so y becomes 8/9. 1536 x 2048 is 1.6 times as high, and 1152 of 1536 gives 0.75 for
    // x. Only the tall screen lowers the table, from 600 to 580.
    const Case cases[] = {
        {{1080, 2160}, {360, 580}, 1, 8.0f / 9.0f},
        {{1080, 1920}, {360, 600}, 1, 1},
        {{720, 1280}, {360, 600}, 1, 1},
        {{1536, 2048}, {360, 600}, 0.75f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.height);
        TableFixture t(c.frame);
        engine::Node* root = t.scene->mTableRoot;
        EXPECT_EQ(root->getPosition(), c.pos);
        EXPECT_EQ(root->getContentSize(), engine::Size(720, 1280));
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_NEAR(root->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(root->getScaleY(), c.scaleY, 1e-5);
    }
}

TEST(GameFrame, TouchesReachTheGameHandlersIncludingCancel) {
    TableFixture t;
    t.host->touchDown({360, 700});
    t.host->touchMove({380, 720});
    t.host->touchUp({380, 720});
    EXPECT_EQ(t.scene->touchesBegan, 1);
    EXPECT_EQ(t.scene->touchesMoved, 1);
    EXPECT_EQ(t.scene->touchesEnded, 1);
    t.host->touchDown({360, 700});
    t.host->touchCancel();
    EXPECT_EQ(t.scene->touchesCancelled, 1);
    // A cancelled touch goes to its own handler and is not reported as ended as well, so a drag
    // can be dropped without being played.
    EXPECT_EQ(t.scene->touchesEnded, 1);
}

TEST(GameFrame, ToastShowsOnTheTableForThreeSeconds) {
    TableFixture t;
    t.scene->showToast("No hint!");
    KorvaneToast* toast = nullptr;
    for (engine::Node* child : t.scene->mTableRoot->getChildren())
        if (auto* found = dynamic_cast<KorvaneToast*>(child)) toast = found;
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLocalZOrder(), 999);
    EXPECT_EQ(toast->getPosition(), Vec2(360, 150));
    EXPECT_EQ(toast->getLabel()->getString(), "No hint!");
    // Counts anew on each call instead of using the toast pointer, because the toast is gone after
    // three seconds and the pointer with it.
    auto toastCount = [&] {
        return std::count_if(
            t.scene->mTableRoot->getChildren().begin(), t.scene->mTableRoot->getChildren().end(),
            [](engine::Node* n) { return dynamic_cast<KorvaneToast*>(n) != nullptr; });
    };
    t.host->advance(2.9);
    EXPECT_EQ(toastCount(), 1);
    t.host->advance(0.2);
    EXPECT_EQ(toastCount(), 0);
}

TEST(GameFrame, DescribeReportsCountersButtonsHintToastsAndPiles) {
    TableFixture t;
    t.scene->onStartRandomDeal();
    t.scene->move(0);
    t.scene->updateScore(15);
    // The hint fields are filled in by hand, so the output can be checked without searching for a
    // real hint. Card 9 of the vector is reported by its index, 10.
    t.scene->mHintCard = t.scene->mVec52Cards[9];
    t.scene->mHintFromState = 4;
    t.scene->mHintToState = 5;
    t.scene->mHintFromCol = 2;
    t.scene->mHintToIndex = 1;
    t.scene->showToast("No hint!");
    // Two seconds move the clock to 2 while the toast, which lasts three, is still on the table.
    t.host->advance(2.0);
    nlohmann::json out;
    t.scene->describe(out);
    EXPECT_EQ(out["score"], 15);
    EXPECT_EQ(out["moves"], 1);
    EXPECT_EQ(out["seconds"], 2);
    EXPECT_EQ(out["playing"], true);
    EXPECT_EQ(out["undoOpacity"], 255);
    EXPECT_EQ(out["hintOpacity"], 255);
    EXPECT_EQ(out["hint"],
              (nlohmann::json{
                  {"fromState", 4}, {"toState", 5}, {"fromCol", 2}, {"toIndex", 1}, {"card", 10}}));
    EXPECT_EQ(out["toasts"], nlohmann::json::array({"No hint!"}));
    EXPECT_EQ(out["piles"], (nlohmann::json{{"Undo", "1:4:4:0:1"}}));
    t.scene->mHintCard = nullptr;
    t.scene->describe(out);
    // Without a hint card the index is reported as 0, which no real card has.
    EXPECT_EQ(out["hint"]["card"], 0);
}

TEST(GameFrame, BackStoresTheGameBeforeTheMenuIsBuilt) {
    TableFixture t;
    bool savedFirst = false;
    TestTable* table = t.scene;
    // The factory runs at the moment the menu is built, so it can see whether the save was already
    // the newest journal entry by then.
    setMainMenuFactory([&] {
        savedFirst = !table->journal.empty() && table->journal.back() == "save";
        return std::make_unique<PXBaseScene>();
    });
    t.host->tap({60, 50});
    // The factory refers to locals of this test and must be removed before they go out of scope.
    setMainMenuFactory({});
    EXPECT_TRUE(savedFirst);
    // Only compares addresses: the table may be gone after the scene change, so it must not be
    // read here.
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), table);
}

TEST(GameFrame, BackgroundSavesAndForegroundLoads) {
    TableFixture t;
    const size_t mark = t.scene->journal.size();
    t.scene->didEnterBackground();
    t.scene->willEnterForeground();
    EXPECT_EQ(since(t.scene->journal, mark), (std::vector<std::string>{"save", "load"}));
}

TEST(GameFrame, MovableRunStaysLitAndTheRestOfTheFaceUpCardsDim) {
    TableFixture t;
    // Card i has index i + 1: ranks 1-13 of suit 1 (black), then suit 2 (black), suit 3 (red).
    auto cardOf = [&](int rank, int suit) {
        // The inverse of the index rule, counted from zero: rank 9 of suit 3 is (3 - 1) * 13 + 9 -
        // 1 = 34.
        return t.scene->mVec52Cards[size_t((suit - 1) * 13 + rank - 1)];
    };
    const std::vector<KVCard*> column = {cardOf(13, 1), cardOf(10, 1), cardOf(9, 3), cardOf(8, 1),
                                         cardOf(7, 2)};
    constexpr auto rankOnly = CardRules::Joining::AnySuit;
    constexpr auto alternating = CardRules::Joining::AlternateColour;
    struct Case {
        const char* name;
        CardRules::Joining joins;
        std::vector<bool> dimmed;  // bottom first; the king lies face down
    };
    // By rank alone, 10-9-8-7 is one run and stays lit. With alternating colours the run is
    // followed from the uncovered 7: the 8 is black as well, so it ends there and 10, 9 and 8 dim,
    // although those three alternate among themselves.
    const Case cases[] = {
        {"ranks only", rankOnly, {false, false, false, false, false}},
        {"alternating colours", alternating, {false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        // Puts every card back to open before each case, because the shading depends on which
        // cards lie face up.
        for (KVCard* card : column) card->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
        column[0]->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
        column[0]->ennableShadown(true);  // a stale dimming is taken off a face-down card
        t.scene->shadeMovableRun(column, c.joins);
        for (size_t i = 0; i < column.size(); ++i)
            EXPECT_EQ(column[i]->getEnableShadown(), c.dimmed[i]) << c.name << " card " << i;
    }
    t.scene->shadeMovableRun({}, rankOnly);  // an empty column is left alone
}

}  // namespace
