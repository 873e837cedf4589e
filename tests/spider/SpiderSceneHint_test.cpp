/*
 * Each test writes a table into the settings, builds the scene from it and reads the suggestion
 * that the scene has already worked out in its mHint fields, before any press. Pressing Hint then
 * only shows it, by the ghost card or a toast. kStuck is the shared starting table: a test
 * replaces just the columns it needs, so whatever is suggested comes from those.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

class SpiderHint : public SpiderFixture {
protected:
    // Were the key absent, get() would throw on the null value and fail the test, not return an
    // empty list.
    std::vector<std::string> toasts() {
        nlohmann::json out;
        scene->describe(out);
        return out["toasts"].get<std::vector<std::string>>();
    }
};

// Columns that accept nothing from each other: aces, and kings with no empty column.
const std::vector<std::string> kStuck = {"1:1",  "14:1", "27:1", "40:1", "1:1",
                                         "14:1", "27:1", "40:1", "13:1", "26:1"};

TEST_F(SpiderHint, SuggestsTheBottomOfTheLowestMovableRun) {
    Stored s;
    s.cols = kStuck;
    s.cols[0] = "1:0,7:1,45:1";  // 7S 6H over a face-down card
    s.cols[3] = "20:1";          // a 7 for the 6, which is not the bottom of its run
    s.cols[5] = "34:1";          // 8D
    start(spider::kFourSuits, s);
    // The run in column 0 is 7, 6, so its bottom is the 7 at position 1. That needs an 8, which is
    // column 5, not the 7 in column 3.
    EXPECT_EQ(scene->mHintFromState, KVCard::STATE_COLUMN_OPEN);
    EXPECT_EQ(scene->mHintToState, KVCard::STATE_COLUMN_OPEN);
    EXPECT_EQ(scene->mHintCard, col(0)[1]);
    EXPECT_EQ(scene->mHintFromCol, 0);
    EXPECT_EQ(scene->mHintToIndex, 5);
    EXPECT_EQ(scene->mButtonHint->getOpacity(), 255);

    pressHint();
    KVCard* ghost = scene->mHintGhost;
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_TRUE(ghost->IsOpen());
    EXPECT_EQ(ghost->getIndex(), 7);
    // Column 5 is centred at 72 * 5 + 36 = 396, and its lone face-up 8 puts the next card 35 below
    // the column's start at 900.
    EXPECT_EQ(ghost->getKVDefautlPos(), engine::Vec2(396, 900 - 35));
    host->advance(0.55);
    EXPECT_EQ(ghost->getPosition(), engine::Vec2(396, 865));
    host->advance(0.25);  // the slide starts over every 0.75 s
    EXPECT_NE(ghost->getPosition(), engine::Vec2(396, 865));
    pressHint();
    // A second press during the slide must not stack another action on the holder.
    EXPECT_EQ(scene->mActionHolder->getNumberOfRunningActions(), 1u);

    // The next move ends the hint.
    drag(grip(col(0)[1]), dropPoint(5));
    EXPECT_FALSE(ghost->isVisible());
}

TEST_F(SpiderHint, WhatIsNeverSuggested) {
    struct Case {
        const char* name;
        std::vector<std::string> cols;
        int expectedFrom;  // -1: no move between columns
    };
    // First case: no column holds more than one card, so moving one to the empty column gains
    // nothing. Second: the king's departure uncovers a card. Third: the 8 could go to the 9 in
    // column 1, but it already lies on a 9.
    const Case cases[] = {
        {"a lone king for an empty column", {"13:1", "", "10:1"}, -1},
        {"a king over a face-down card", {"1:0,13:1", "", "10:1"}, 0},
        {"a card whose run goes on below it", {"48:1,47:1", "48:1"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored s;
        s.cols = kStuck;
        for (size_t i = 0; i < c.cols.size(); ++i) s.cols[i] = c.cols[i];
        start(spider::kFourSuits, s);
        if (c.expectedFrom < 0) {
            EXPECT_EQ(scene->mHintToState, -999);
        } else {
            EXPECT_EQ(scene->mHintToState, KVCard::STATE_COLUMN_OPEN);
            EXPECT_EQ(scene->mHintFromCol, c.expectedFrom);
        }
        TearDown();
    }
}

TEST_F(SpiderHint, NoMoveSuggestsTheNextStockPileByShakingIt) {
    Stored s;
    s.cols = kStuck;
    s.stock = {"2,3,4,5,6,7,8,9,10,11", "2,3,4,5,6,7,8,9,10,11", "15,16,17,18,19,20,21,22,23,24"};
    start(spider::kFourSuits, s);
    EXPECT_EQ(scene->mHintFromState, KVCard::STATE_STOCK);
    EXPECT_EQ(scene->mHintToState, KVCard::STATE_STOCK);
    EXPECT_EQ(scene->mHintFromCol, 2);

    pressHint();
    KVCard* ghost = scene->mHintGhost;
    const engine::Vec2 home(540, 1055);
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_FALSE(ghost->IsOpen());
    // The bounds alone would pass for a ghost that stands still, so the loop also notes whether it
    // ever left home.
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
        host->step();
        const engine::Vec2 off = ghost->getPosition() - home;
        EXPECT_LE(std::abs(off.x), 5.0f);
        EXPECT_LE(std::abs(off.y), 5.0f);
        moved = moved || off != engine::Vec2();
    }
    EXPECT_TRUE(moved);
    scene->processTouchCardViewShow();  // recorded: the hint ends
    EXPECT_FALSE(ghost->isVisible());
    host->advance(2.5);
    EXPECT_NEAR(ghost->getPositionX(), home.x, 1e-3);
    EXPECT_NEAR(ghost->getPositionY(), home.y, 1e-3);
}

TEST_F(SpiderHint, NothingAtAllShowsTheToast) {
    Stored s;
    s.cols = kStuck;
    start(spider::kFourSuits, s);
    EXPECT_EQ(scene->mHintToState, -999);
    pressHint();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"No hint!"}));
    EXPECT_FALSE(scene->mHintGhost->isVisible());
}

TEST_F(SpiderHint, ACardTappedThroughAllItsColumnsIsNoLongerSuggested) {
    Stored s;
    s.cols = kStuck;
    // The face-down ace keeps column 0 occupied once the 5 has left, so no empty column becomes a
    // further target.
    s.cols[0] = "1:0,44:1";  // 5H
    s.cols[3] = "22:1,6:1";
    s.cols[5] = "22:1,45:1";
    s.cols[7] = "35:1,19:1";
    s.cols[8] = "13:1";  // a king for the queen below
    s.cols[9] = "12:1";
    start(spider::kFourSuits, s);
    KVCard* five = top(0);
    EXPECT_EQ(scene->mHintCard, five);
    // Columns 3, 5 and 7 end in a six, so three taps visit them all and the 5 comes to rest on
    // column 7 with no fresh six left.
    for (int i = 0; i < 3; ++i) tap(five);
    EXPECT_EQ(five->getCOL(), 7);
    EXPECT_EQ(scene->checkInsert7CardsView(five, true), -1);
    EXPECT_NE(scene->mHintCard, five);
    tap(top(9));  // another card: the 5 may be suggested again
    EXPECT_EQ(scene->checkInsert7CardsView(five, true), 5);
}

}  // namespace
