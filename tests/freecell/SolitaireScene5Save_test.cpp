// The saved game: stored text forms, the round trip with the undo stack, damaged texts and
// the dump.
#include <nlohmann/json.hpp>

#include <set>

#include "FreeCellFixture.h"
#include "app/Common.h"
#include "tests/support/StoredCounters.h"

using namespace freecelltest;

namespace {

using Save = FreeCellFixture;

// Puts a saved game into the host's settings, opens the scene on it and compares piles, counters
// and undo stack with what was stored. In the texts # separates piles and commas separate cards; a
// column card carries :1 for face up or :0 for face down, while foundations and cells hold bare
// numbers. Some tests save with doSaveData and reopen, others start from texts damaged on purpose.
// Loading adds one second to the clock, and cards that no text places stay parked without a state.
TEST_F(Save, StoredTextsLayTheTableOut) {
    start(Stored{.goals = {"", "14,15"},
                 .cells = "30,7",
                 .cols = {"5:1,18:1,31:1", "12:0,20:1"},
                 .seconds = 100});
    EXPECT_EQ(scene->goalsText(), "#14,15##");
    ASSERT_EQ(indices(cells()), (std::vector<int>{30, 7}));
    EXPECT_EQ(byIndex(30)->getPosition(), engine::Vec2(405, 912.5f));
    EXPECT_EQ(byIndex(7)->getPosition(), engine::Vec2(495, 912.5f));
    EXPECT_EQ(byIndex(7)->getCOL(), 1);
    EXPECT_EQ(byIndex(15)->getPosition(), engine::Vec2(135, 1055));
    EXPECT_EQ(byIndex(15)->getKVDefautlZOrder(), 11);

    const int ys[] = {770, 726, 682};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(col(0)[r]->getKVDefautlPos(), engine::Vec2(45, ys[r]));
        EXPECT_EQ(col(0)[r]->getKVDefautlZOrder(), 10 + r);
    }
    KVCard* hidden = col(1)[0];
    EXPECT_FALSE(hidden->IsOpen());
    EXPECT_EQ(hidden->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    // A face-down card takes up 22 instead of 44, so the card on it lies at 770 - 22 = 748.
    EXPECT_EQ(col(1)[1]->getKVDefautlPos(), engine::Vec2(135, 748));
    EXPECT_EQ(scene->getSeconds(), 101) << "a load adds one second";
    EXPECT_EQ(scene->cols7Text(), "5:1,18:1,31:1#12:0,20:1######");

    drag(top(1), dropPoint(5));  // the face-down card turns up once it is the top card
    EXPECT_TRUE(hidden->IsOpen());
    EXPECT_EQ(hidden->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
}

struct DamagedCase {
    const char* name;
    Stored table;
    std::string goals, cells, cols;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public FreeCellFixture, public ::testing::WithParamInterface<DamagedCase> {};

// Every card on the table lies in exactly one pile, and its state and number say which.
void expectOnePilePerCard(SolitaireScene5* scene, const char* name) {
    // A multiset keeps repeats, so a card listed in two piles counts 2; a plain set would hide it.
    std::multiset<KVCard*> seen;
    for (int c = 0; c < 8; ++c)
        for (KVCard* x : scene->mVec7Cols[c]) {
            seen.insert(x);
            EXPECT_EQ(x->getCOL(), c) << name;
        }
    for (int f = 0; f < 4; ++f)
        for (KVCard* x : scene->mVecGoals[f]) {
            seen.insert(x);
            EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_FOUNDATION) << name;
            EXPECT_EQ(x->getCOL(), f) << name;
        }
    for (size_t s = 0; s < scene->mVecViewShow.size(); ++s) {
        KVCard* x = scene->mVecViewShow[s];
        seen.insert(x);
        EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_WASTE) << name;
        EXPECT_EQ(x->getCOL(), static_cast<int>(s)) << name;
    }
    for (KVCard* x : scene->mVec52Cards) {
        // One pile at most, not exactly one, because a damaged save may leave cards out; those
        // must then have no state.
        EXPECT_LE(seen.count(x), 1u) << name << " card " << x->getIndex();
        if (seen.count(x) == 0) {
            EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_NONE) << name;
        }
    }
}

TEST_P(Damaged, TextsPlaceEachCardOnceAndSkipWhatNamesNoCard) {
    const DamagedCase& c = GetParam();
    start(c.table);
    EXPECT_EQ(scene->goalsText(), c.goals) << c.name;
    EXPECT_EQ(scene->viewShowText(), c.cells) << c.name;
    EXPECT_EQ(scene->cols7Text(), c.cols) << c.name;
    expectOnePilePerCard(scene, c.name);
    EXPECT_TRUE(scene->mPlaying);
}

// When a card is named twice, a foundation or a free cell wins over a column, and within one pile
// the first mention stays. Of five cells the fifth is dropped. Card numbers run from 1 to 52, so
// 0, 53, 66 and -3 name no card. A column item needs exactly two parts: 5 has one and 5:1:1 has
// three, which leaves 7:1 as the only card of that row.
INSTANTIATE_TEST_SUITE_P(
    Texts, Damaged,
    ::testing::Values(
        DamagedCase{"card on a foundation and in a column",
                    Stored{.goals = {"1"}, .cols = {"1:1,5:1"}}, "1###", "", "5:1#######"},
        DamagedCase{"card twice in one column", Stored{.cols = {"5:1,5:1,18:1"}}, "###", "",
                    "5:1,18:1#######"},
        DamagedCase{"card in a free cell and a column",
                    Stored{.cells = "30", .cols = {"", "30:1,7:1"}}, "###", "30", "#7:1######"},
        DamagedCase{"card twice in the free cells", Stored{.cells = "30,30,7"}, "###", "30,7",
                    "#######"},
        DamagedCase{"five free cells", Stored{.cells = "1,2,3,4,5"}, "###", "1,2,3,4", "#######"},
        DamagedCase{
            "items that name no card",
            Stored{.goals = {"0,53,abc,,1"}, .cells = ",x,9", .cols = {"5,5:1:1,66:1,7:1", "-3:1"}},
            "1###", "9", "7:1#######"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(ch)) ch = '_';
        return n;
    });

TEST_F(Save, WrongPieceCountsLeaveThosePilesEmpty) {
    makeHost();
    store(Stored{.goals = {"1"}, .cells = "9", .cols = {"5:1"}});
    // Written over the good texts after store() and before the scene reopens. 1## has three pieces
    // where four are needed, and the column text splits into nine instead of eight, so both texts
    // are dropped whole.
    host->settings().setStringForKey("kKeyGoalsFreecell", "1##");
    host->settings().setStringForKey("kKey7ColsFreecell", "5:1#######6:1#7:1");
    reopen();
    // The free-cell text was sound, so the 9 stays: one bad text does not empty the other piles.
    EXPECT_EQ(tableText(), "###|9|#######");
    EXPECT_EQ(byIndex(1)->getCARD_STATE(), KVCard::STATE_NONE);
    EXPECT_EQ(byIndex(5)->getPosition(), scene->parkedCardPos());
}

TEST_F(Save, RoundTripKeepsTheTableCountersAndFortyUndoGroups) {
    start(Stored{.cols = blocked({{0, openCol({card(9, 'H'), card(8, 'C')})}})});
    // 19 rounds of two moves give 38 groups, and the two taps after the loop make 40. The 8♣ can
    // return each time because the 9♥ is left uncovered.
    for (int i = 0; i < 19; ++i) {
        tap(top(0));                // the 8♣ to a free cell
        tapAt(at(cells().back()));  // and back onto the 9♥
    }
    // This empties column 1, the one new place for the 8♣, so the next tap moves it there and not
    // into a cell.
    tap(top(1));  // the J♣ to a free cell
    tap(top(0));  // the 8♣ to the column the J♣ left
    ASSERT_EQ(scene->mVecUndo.size(), 40u);
    ASSERT_EQ(cells().size(), 1u);
    ASSERT_EQ(indices(col(1)), std::vector<int>{card(8, 'C')});
    // Lets the clock run, so that the saved seconds differ from those at the start.
    host->advance(2);
    const std::string table = tableText();
    const std::string undo = saveUndoStack(scene->mVecUndo);
    const int score = scene->getScore(), moves = scene->getMoves(), seconds = scene->getSeconds();
    scene->doSaveData();

    auto& s = host->settings();
    EXPECT_TRUE(s.getBoolForKey("kKeyPlayingFreecell"));
    // The fallback "x" shows whether the key was written: an empty answer means that an empty text
    // was stored.
    EXPECT_EQ(s.getStringForKey("kKeyViewHidenFreecell", "x"), "");
    EXPECT_EQ(s.getIntegerForKey("kKeyScoreFreecell"), score);
    EXPECT_EQ(s.getIntegerForKey("kKeyMoveFreecell"), moves);
    EXPECT_EQ(s.getIntegerForKey("kKeyTimeFreecell"), seconds);

    reopen();
    EXPECT_EQ(tableText(), table);
    EXPECT_EQ(saveUndoStack(scene->mVecUndo), undo);
    EXPECT_EQ(scene->mVecUndo.size(), 40u);
    EXPECT_EQ(undoOpacity(), 255);
    EXPECT_EQ(scene->getScore(), score);
    EXPECT_EQ(scene->getMoves(), moves);
    EXPECT_EQ(scene->getSeconds(), seconds + 1);

    // No time passes between the calls, so an undo must not depend on the slide of the one before
    // having finished.
    for (int i = 0; i < 40; ++i) scene->onUndo();
    host->advance(0.5);
    // Equal undo texts would not show that reloaded groups still work; undoing all 40 back to the
    // first table does.
    EXPECT_EQ(tableText(),
              "###||" + joinRow(blocked({{0, openCol({card(9, 'H'), card(8, 'C')})}}), 8));
    EXPECT_EQ(undoOpacity(), 150);
}

TEST_F(Save, EmptyUndoStackLeavesUndoInactive) {
    start(Stored{.cols = {"5:1"}});
    // 150 is the dimmed, inactive button and 255 the active one.
    EXPECT_EQ(undoOpacity(), 150);
    EXPECT_EQ(hintOpacity(), 255);
}

TEST_F(Save, DealIsStoredWithEveryCardFaceUpAndNoHistory) {
    start();
    scene->doSaveData();
    auto& s = host->settings();
    EXPECT_EQ(s.getStringForKey("kKeyGoalsFreecell"), "###");
    EXPECT_EQ(s.getStringForKey("kKeyViewShowFreecell"), "");
    EXPECT_EQ(s.getStringForKey("kKeyUndoFreecell"), "");
    const auto cols = Common::splitString(s.getStringForKey("kKey7ColsFreecell"), "#");
    ASSERT_EQ(cols.size(), 8u);
    for (size_t c = 0; c < 8; ++c) {
        const auto items = Common::splitString(cols[c], ",");
        EXPECT_EQ(items.size(), c < 4 ? 7u : 6u);
        // From the colon on, the item must read :1, whatever the card number before it.
        for (const auto& item : items) EXPECT_EQ(item.substr(item.find(':')), ":1");
    }
}

TEST_F(Save, DumpShowsThePilesInTheirStoredForms) {
    start(Stored{.goals = {"1"}, .cells = "30", .cols = blocked({{0, "5:1,18:1"}})});
    tap(top(0));  // the 5♣ has no place but a free cell
    nlohmann::json out;
    scene->describe(out);
    const auto& piles = out["piles"];
    EXPECT_EQ(piles["Goals"], scene->goalsText());
    EXPECT_EQ(piles["ViewShow"], "30,18");
    EXPECT_EQ(piles["ViewHiden"], "");
    EXPECT_EQ(piles["7Cols"], joinRow(blocked({{0, "5:1"}}), 8));
    // Card 18 went from a column (state 4) to a free cell (state 2), from column 0 to slot 1,
    // since card 30 already holds slot 0.
    EXPECT_EQ(piles["Undo"], "18:4:2:0:1");
    EXPECT_EQ(out["moves"], 1);
}

// Counters read back from a damaged store stay within range, additions stop at the top and
// what is saved again is what the labels showed.
TEST_F(Save, StoredCountersStayInRangeThroughLoadMovesTimeAndSave) {
    for (const scenetest::StoredCounters& c : scenetest::storedCounterCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host, so settings and counters of the case before cannot leak
        // into it.
        host.reset();
        start(Stored{.cols = {openCol({card(1, 'S')})},
                     .score = c.score,
                     .moves = c.moves,
                     .seconds = c.seconds});
        scenetest::expectCounters(scene, c.loadedSeconds, c.loadedScore, c.loadedMoves);

        tap(top(0));  // the ace goes home: 5 points and one move
        ASSERT_EQ(goal(0).size(), 1u);
        EXPECT_EQ(scene->getScore(), c.scoreAfterMove);
        EXPECT_EQ(scene->getMoves(), c.movesAfterMove);
        host->advance(2.8);
        EXPECT_EQ(scene->getSeconds(), c.secondsLater);
        EXPECT_EQ(scenetest::frameLabel(scene, "Score :"), c.scoreLabel);
        EXPECT_EQ(scenetest::frameLabel(scene, "Time :"), c.timeLabel);

        scene->doSaveData();
        auto& stored = host->settings();
        // The saved values have to match the limited ones on the labels, not the raw ones that
        // were loaded.
        EXPECT_EQ(stored.getIntegerForKey("kKeyTimeFreecell"), c.secondsLater);
        EXPECT_EQ(stored.getIntegerForKey("kKeyScoreFreecell"), c.scoreAfterMove);
        EXPECT_EQ(stored.getIntegerForKey("kKeyMoveFreecell"), c.movesAfterMove);
    }
}

// A damaged saved game leaves the cards it does not name parked; no screen shows them.
class Parked : public FreeCellFixture, public ::testing::WithParamInterface<scenetest::Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

TEST_P(Parked, CardsNamedNowhereAreOutOfSight) {
    start(Stored{.cols = {openCol({card(1, 'S')})}});
    host->advance(0.5);
    int parked = 0;
    for (const KVCard* c : scene->mVec52Cards) {
        if (c->getCARD_STATE() != KVCard::STATE_NONE) continue;
        ++parked;
        EXPECT_FALSE(scenetest::showsOnScreen(c)) << c->getNameCard();
    }
    // With only the ace placed, 52 - 1 = 51 cards are parked; the count catches a loop that
    // skipped them and so checked nothing.
    EXPECT_EQ(parked, 51);
    // The ace shows that the visibility check can also say yes, so the answers for the parked
    // cards mean something.
    EXPECT_TRUE(scenetest::showsOnScreen(top(0)));
}

INSTANTIATE_TEST_SUITE_P(Screens, Parked, scenetest::everyScreen(), scenetest::screenName);

}  // namespace
