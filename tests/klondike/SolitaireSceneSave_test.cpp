/*
 * Checks that a Klondike game survives the trip through the settings store, comparing piles, card
 * faces, counters and the undo stack. A test either plays on a dealt game, saves and reopens it,
 * or fills a Stored with pile texts and hands it to start(), which loads them. In those texts
 * commas part the cards and '#' parts the piles, and a column entry adds ":1" for face up or ":0"
 * for face down. Damaged texts are loaded as well, to see which cards are kept, which are dropped
 * and which stay parked off the table.
 */
#include <set>

#include <nlohmann/json.hpp>

#include "tests/klondike/KlondikeFixture.h"
#include "tests/support/StoredCounters.h"

namespace klondiketest {
namespace {

class SaveTest : public KlondikeFixture {
protected:
    // The scene saves into this same store, so a test can read back what doSaveData() wrote or
    // plant texts for doLoadData() to find.
    engine::SettingsStore& store() { return engine::Director::getInstance().getSettings(); }

    // The defaulted comparison covers each member, so a field added here is compared without
    // further work. Faces are kept apart from the texts because just the column text tells open
    // from closed; a stock or waste card showing the wrong side would otherwise go unnoticed.
    struct Snapshot {
        std::string goals, stock, waste, cols, undo;
        std::vector<std::pair<int, bool>> faces;  // index, open, per card in index order
        int score, moves, seconds;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        // The values must follow the order in which Snapshot declares its members. The empty
        // braces hold the place of faces, which the loop fills afterwards.
        Snapshot s{scene->goalsText(),
                   scene->viewHidenText(),
                   scene->viewShowText(),
                   scene->sevenColsText(),
                   saveUndoStack(scene->mVecUndo),
                   {},
                   scene->getScore(),
                   scene->getMoves(),
                   scene->getSeconds()};
        for (int i = 1; i <= 52; ++i) s.faces.push_back({i, byIndex(i)->IsOpen()});
        return s;
    }
    // Every card is in at most one pile.
    void expectNoCardTwice() {
        // A multiset keeps repeated entries, so a card lying in two piles counts 2; a plain set
        // would hide it. A card in no pile is not counted and passes.
        std::multiset<const KVCard*> seen;
        for (auto* piles : {&scene->mVec7Cols, &scene->mVecGoals}) {
            for (const CardList& p : *piles) seen.insert(p.begin(), p.end());
        }
        seen.insert(scene->mVecViewHiden.begin(), scene->mVecViewHiden.end());
        seen.insert(scene->mVecViewShow.begin(), scene->mVecViewShow.end());
        for (const KVCard* c : seen) EXPECT_EQ(seen.count(c), 1u) << c->getNameCard();
    }
};

TEST_F(SaveTest, SavingAndLoadingKeepsTheGameAndAddsOneSecond) {
    start();
    for (int i = 0; i < 8; ++i) {
        tapAt(world(scene->stockPos()));
        tap(scene->mVecViewShow.back());
    }
    for (int c = 0; c < 7; ++c) {
        if (!col(c).empty()) tap(col(c).back());
    }
    // Cards need time to come to rest before the snapshot, since a face may turn over only at the
    // end of a move.
    host->advance(3);
    // The eight stock taps give one undo group each, so more than eight means that at least one
    // tap on a card was a real move too.
    ASSERT_GT(scene->mVecUndo.size(), 8u);
    Snapshot before = snapshot();
    scene->doSaveData();
    EXPECT_TRUE(store().getBoolForKey("kKeyPlaying"));
    EXPECT_EQ(store().getStringForKey("kKeyUndo"), before.undo);

    reopen();  // "Back", then "Basic Mode" again
    Snapshot after = snapshot();
    // Loading itself puts one second on the clock, so this is the one value allowed to differ.
    before.seconds += 1;
    EXPECT_EQ(after, before);
    // The undo button is fully opaque because the loaded stack has groups; with an empty stack it
    // shows 150.
    EXPECT_EQ(undoOpacity(), 255);
    EXPECT_EQ(hintOpacity(), 255);
    EXPECT_TRUE(scene->isPlaying());
    // Loaded cards rest at once at 10 and up within their pile.
    for (int c = 0; c < 7; ++c) {
        for (size_t i = 0; i < col(c).size(); ++i) {
            EXPECT_EQ(col(c)[i]->getKVDefautlZOrder(), 10 + int(i));
            EXPECT_EQ(col(c)[i]->getPosition(), col(c)[i]->getKVDefautlPos());
        }
    }
    // The loaded stack undoes like a live one, all the way to the deal.
    while (!scene->mVecUndo.empty()) pressUndo();
    EXPECT_EQ(scene->viewShowText(), "");
    EXPECT_EQ(scene->goalsText(), "###");
    expectNoCardTwice();
}

TEST_F(SaveTest, StoredTextsLoadIntoTheirPlaces) {
    Stored s;
    s.goals = {"1,2", "", "40", ""};
    s.cols[0] = "17:0,30:0,45:1";
    s.cols[1] = "5:1";
    s.cols[2] = "6:0,7:1";
    s.waste = "8,9,10";
    s.stock = "11,12";
    s.score = 35;
    s.moves = 12;
    s.seconds = 59;
    start(s);
    EXPECT_EQ(scene->goalsText(), "1,2##40#");
    // Cards on a foundation share one spot, so the second card rests exactly where the first does;
    // the drawing order alone tells them apart.
    EXPECT_EQ(byIndex(2)->getKVDefautlPos(), scene->foundationPos(0));
    EXPECT_EQ(byIndex(40)->getKVDefautlZOrder(), 10);
    // A column starts at 770 and goes down 22 after a face-down card: 17 at 770, 30 at 770 - 22 =
    // 748, 45 at 748 - 22 = 726. Card 7 below, lying on the face-down 6, lands on 748 in the same
    // way.
    const float y[] = {770, 748, 726};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(col(0)[i]->getKVDefautlPos().y, y[i]);
    EXPECT_FALSE(byIndex(30)->IsOpen());
    EXPECT_EQ(byIndex(30)->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    EXPECT_TRUE(byIndex(5)->IsOpen());
    EXPECT_FLOAT_EQ(byIndex(5)->getKVDefautlPos().y, 770);
    EXPECT_FLOAT_EQ(byIndex(7)->getKVDefautlPos().y, 748);
    for (int slot = 0; slot < 3; ++slot) {
        // For a waste card getCOL() is its slot, counted from 0; for a stock card it is -1.
        EXPECT_EQ(scene->mVecViewShow[slot]->getCOL(), slot);
        EXPECT_EQ(scene->mVecViewShow[slot]->getPosition(), scene->wasteSlotPos(slot));
    }
    EXPECT_EQ(byIndex(11)->getPosition(), scene->stockPos());
    EXPECT_EQ(byIndex(11)->getCOL(), -1);
    EXPECT_FALSE(byIndex(11)->IsOpen());
    EXPECT_EQ(scene->getScore(), 35);
    EXPECT_EQ(scene->getMoves(), 12);
    // 59 stored plus the one second added by loading; the clock must then run on from there.
    EXPECT_EQ(scene->getSeconds(), 60);
    EXPECT_EQ(undoOpacity(), 150);
    host->advance(1);
    EXPECT_EQ(scene->getSeconds(), 61);
}

TEST_F(SaveTest, DamagedTextsLoadWhatTheyCan) {
    struct Case {
        const char* what;
        std::string goals, cols, stock;
        std::string expectGoals, expectCols, expectStock;
    };
    // A goals text needs four parts and a column text seven. With a wrong number of parts the
    // whole text is dropped, while the other texts still load. With the right number, single
    // entries are dropped: "1,abc,0,53" keeps 1, as indexes run from 1 to 52, and
    // "5:1,6,7:1:0,x:1,8:1" keeps 5 and 8, since an entry must be one index and one face.
    const Case cases[] = {
        {"three foundations", "1#14#27", "5:1######", "", "###", "5:1######", ""},
        {"eight columns", "1###", "5:1#######", "", "1###", "######", ""},
        {"bad entries", "1,abc,0,53###", "5:1,6,7:1:0,x:1,8:1######", "9,,99,-3,10", "1###",
         "5:1,8:1######", "9,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(Stored{});
        // Stored lists its piles one by one, so texts with three or eight parts are written
        // straight into the store. That has to happen after start() and before the explicit load.
        store().setStringForKey("kKeyGoals", c.goals);
        store().setStringForKey("kKey7Cols", c.cols);
        store().setStringForKey("kKeyViewHiden", c.stock);
        store().setStringForKey("kKeyUndo", "5:4:4:0:1,1:2:2#zz,-1:4:4:0:1");
        scene->doLoadData();
        EXPECT_EQ(scene->goalsText(), c.expectGoals);
        EXPECT_EQ(scene->sevenColsText(), c.expectCols);
        EXPECT_EQ(scene->viewHidenText(), c.expectStock);
        EXPECT_TRUE(scene->isPlaying());
        // Cards no text mentions stay off the table.
        KVCard* unused = byIndex(52);
        EXPECT_EQ(unused->getCARD_STATE(), KVCard::STATE_NONE);
        EXPECT_EQ(unused->getCOL(), -1);
        EXPECT_EQ(unused->getPosition(), scene->parkedCardPos());
        // Unreadable undo records stay in their groups and undo nothing.
        ASSERT_EQ(scene->mVecUndo.size(), 2u);
        EXPECT_EQ(scene->mVecUndo[1].size(), 2u);
        // This takes the last group, "zz,-1:4:4:0:1": neither record names a card, so the columns
        // must stay as loaded.
        pressUndo();
        EXPECT_EQ(scene->sevenColsText(), c.expectCols);
    }
}

TEST_F(SaveTest, ACardNamedTwiceIsPlacedOnlyWhereItIsFirstNamed) {
    // Piles are filled in the order foundations, stock, waste, columns, and the first mention
    // wins. Card 1 stays on its foundation though stock and column 6 name it, 20 stays in the
    // stock though the waste and column 6 name it, and 30 stays in the waste though column 0 names
    // it. Within column 0 the first 31 wins, so it is face down.
    Stored s;
    s.goals = {"1,1", "", "", ""};
    s.stock = "1,20,20";
    s.waste = "30,20";
    s.cols[0] = "30:1,31:0,31:1,45:1";
    s.cols[6] = "1:1,20:0";
    start(s);
    EXPECT_EQ(scene->goalsText(), "1###");
    EXPECT_EQ(scene->viewHidenText(), "20");
    EXPECT_EQ(scene->viewShowText(), "30");
    EXPECT_EQ(scene->sevenColsText(), "31:0,45:1######");
    expectNoCardTwice();
    EXPECT_EQ(byIndex(20)->getCARD_STATE(), KVCard::STATE_STOCK);
    EXPECT_EQ(byIndex(30)->getCARD_STATE(), KVCard::STATE_WASTE);
    EXPECT_EQ(byIndex(30)->getCOL(), 0);
    // Skipped entries leave no gap: 31 is named second but takes the top place at 770, and 45
    // follows 22 lower.
    EXPECT_FLOAT_EQ(byIndex(31)->getKVDefautlPos().y, 770);
    EXPECT_FLOAT_EQ(byIndex(45)->getKVDefautlPos().y, 748);
}

TEST_F(SaveTest, NoGameStoredDealsAWinningDeal) {
    start();
    // The log line is the sign that cards were dealt rather than loaded.
    EXPECT_TRUE(host->hasLogLine("mVec52Cards.size : 52"));
    EXPECT_TRUE(scene->isPlaying());
}

TEST_F(SaveTest, AWonGameIsStoredAsNoGame) {
    Stored s;
    s.goals = {"1,2,3,4,5,6,7,8,9,10,11,12,13", "14,15,16,17,18,19,20,21,22,23,24,25,26",
               "27,28,29,30,31,32,33,34,35,36,37,38,39", "40,41,42,43,44,45,46,47,48,49,50,51"};
    // Card 52 is the one card missing from the fourth foundation, so a single tap wins the game.
    s.cols[0] = "52:1";
    start(s);
    tap(byIndex(52));
    ASSERT_FALSE(scene->isPlaying());
    scene->doSaveData();
    // The fallback is true, so a missing key would fail here; the save must really have written
    // false.
    EXPECT_FALSE(store().getBoolForKey("kKeyPlaying", true));
    // The old texts stay but are ignored: the next visit deals.
    EXPECT_EQ(store().getStringForKey("kKey7Cols"), "52:1######");
    start();
    EXPECT_TRUE(host->hasLogLine("mVec52Cards.size : 52"));
    EXPECT_EQ(scene->goalsText(), "###");
}

TEST_F(SaveTest, DumpReportsThePilesInTheirStoredForms) {
    Stored s;
    s.goals[2] = "27";
    s.stock = "3,4";
    s.waste = "5";
    s.cols[1] = "6:0,7:1";
    s.undo = "7:4:4:3:1";
    start(s);
    nlohmann::json out;
    scene->describe(out);
    EXPECT_EQ(out["piles"]["Goals"], "##27#");
    EXPECT_EQ(out["piles"]["ViewHiden"], "3,4");
    EXPECT_EQ(out["piles"]["ViewShow"], "5");
    EXPECT_EQ(out["piles"]["7Cols"], "#6:0,7:1#####");
    EXPECT_EQ(out["piles"]["Undo"], "7:4:4:3:1");
    EXPECT_EQ(out["undoOpacity"], 255);
}

// Counters read back from a damaged store stay within range, additions stop at the top and
// what is saved again is what the labels showed.
TEST_F(SaveTest, StoredCountersStayInRangeThroughLoadMovesTimeAndSave) {
    for (const scenetest::StoredCounters& c : scenetest::storedCounterCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a new host, and start() sets it up with that case's counters.
        host.reset();
        Stored s;
        s.cols[0] = std::to_string(card(1, S)) + ":1";
        s.seconds = c.seconds;
        s.score = c.score;
        s.moves = c.moves;
        start(s);
        // Checked before the tap, because the tap changes both score and moves.
        scenetest::expectCounters(scene, c.loadedSeconds, c.loadedScore, c.loadedMoves);

        tap(col(0).back());  // the ace goes home: 5 points and one move
        ASSERT_EQ(goal(0).size(), 1u);
        EXPECT_EQ(scene->getScore(), c.scoreAfterMove);
        EXPECT_EQ(scene->getMoves(), c.movesAfterMove);
        host->advance(2.8);
        EXPECT_EQ(scene->getSeconds(), c.secondsLater);
        EXPECT_EQ(scenetest::frameLabel(scene, "Score :"), c.scoreLabel);
        EXPECT_EQ(scenetest::frameLabel(scene, "Time :"), c.timeLabel);

        scene->doSaveData();
        EXPECT_EQ(store().getIntegerForKey("kKeyTime"), c.secondsLater);
        EXPECT_EQ(store().getIntegerForKey("kKeyScore"), c.scoreAfterMove);
        EXPECT_EQ(store().getIntegerForKey("kKeyMove"), c.movesAfterMove);
    }
}

// The waste has three slots; a damaged text naming more would lay cards beside the table.
TEST_F(SaveTest, AStoredWasteOfMoreThanThreeCardsKeepsTheFirstThree) {
    Stored s;
    s.waste = "8,9,10,11,12";
    start(s);
    EXPECT_EQ(scene->viewShowText(), "8,9,10");
    // Cards beyond the third slot are not moved to another pile; they stay off the table like
    // cards that no text names.
    EXPECT_EQ(byIndex(11)->getCARD_STATE(), KVCard::STATE_NONE);
    EXPECT_EQ(byIndex(10)->getPosition(), scene->wasteSlotPos(2));
    expectNoCardTwice();
}

}  // namespace
// A damaged saved game leaves the cards it does not name parked; no screen shows them.
class ParkedTest : public KlondikeFixture,
                   public ::testing::WithParamInterface<scenetest::Screen> {};

TEST_P(ParkedTest, CardsNamedNowhereAreOutOfSight) {
    // The host must have the screen's frame before start(), so that the scene is laid out for that
    // size.
    makeHost(GetParam().frame);
    Stored s;
    s.cols[0] = std::to_string(card(1, S)) + ":1";
    start(s);
    host->advance(0.5);
    int parked = 0;
    for (const KVCard* c : scene->mVec52Cards) {
        if (c->getCARD_STATE() != KVCard::STATE_NONE) continue;
        ++parked;
        EXPECT_FALSE(scenetest::showsOnScreen(c)) << c->getNameCard();
    }
    // 52 cards less the one ace. Without this count the loop could pass by finding no parked card
    // at all.
    EXPECT_EQ(parked, 51);
    // The counter-check: a card on the table must be reported as visible, or the checks above
    // would prove nothing.
    EXPECT_TRUE(scenetest::showsOnScreen(byIndex(card(1, S))));
}

INSTANTIATE_TEST_SUITE_P(Screens, ParkedTest, scenetest::everyScreen(), scenetest::screenName);

}  // namespace klondiketest
