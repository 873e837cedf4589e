/*
 * Checks which move the hint search picks and how the hint is shown. Each table starts from a
 * filler board without moves, and a test adds just the cards that create the wanted one. The
 * search leaves its result in the scene's mHint fields, and pressing the button plays that result
 * with a separate ghost card, so the real card stays where it is. With no move found, a toast
 * appears instead.
 */
#include <functional>

#include <nlohmann/json.hpp>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

class HintTest : public KlondikeFixture {
protected:
    // Reads the messages from the scene's JSON description. The key must hold an array even when
    // no toast is up, because converting a null to a vector throws.
    std::vector<std::string> toasts() {
        nlohmann::json out;
        scene->describe(out);
        return out["toasts"].get<std::vector<std::string>>();
    }
};

std::string e(int index, bool open = true) { return std::to_string(index) + (open ? ":1" : ":0"); }

// Black cards that fit on nothing: a filler that offers no move of its own.
Stored quietBoard() {
    // Column 3 stays empty on purpose: with no king on the board nothing can go there, and a test
    // that adds one gets a target.
    Stored s;
    s.cols = {e(card(9, S)), e(card(9, C)), e(card(11, S)), "",
              e(card(5, S)), e(card(5, C)), e(card(12, C))};
    return s;
}

TEST_F(HintTest, SearchFindsTheFirstKindOfMoveInItsOrder) {
    struct Case {
        const char* what;
        Stored board;
        int fromState, toState, cardIndex, toIndex;
    };
    auto board = [](std::function<void(Stored&)> edit) {
        Stored s = quietBoard();
        edit(s);
        return s;
    };
    // Expected states are 1 stock, 2 waste, 4 face-up column and 5 foundation, while -999 means
    // that no move was found. The last number is the target foundation, column or waste slot.
    const Case cases[] = {
        {"newest waste card that fits a foundation", board([](Stored& s) {
             s.waste = std::to_string(card(5, H)) + "," + std::to_string(card(1, C));
         }),
         2, 5, card(1, C), 0},
        {"waste before column to a foundation", board([](Stored& s) {
             s.waste = std::to_string(card(1, D));
             s.cols[6] = e(card(1, H));
         }),
         2, 5, card(1, D), 0},
        {"rightmost column card that fits a foundation", board([](Stored& s) {
             s.cols[2] = e(card(1, H));
             s.cols[5] = e(card(1, S));
         }),
         4, 5, card(1, S), 0},
        {"waste card to a column", board([](Stored& s) {
             s.waste = std::to_string(card(4, D)) + "," + std::to_string(card(8, H));
         }),
         2, 4, card(4, D), 4},
        {"king on a face-down card to the empty column",
         board([](Stored& s) { s.cols[0] = e(card(2, D), false) + "," + e(card(13, S)); }), 4, 4,
         card(13, S), 3},
        {"latest stock card that fits a foundation", board([](Stored& s) {
             // Both aces would fit a foundation, and the one further back in the stock wins. The
             // hint is to turn the stock, so its target is the next free waste slot: one card lies
             // there, which gives slot 1.
             s.stock = std::to_string(card(1, D)) + "," + std::to_string(card(8, H)) + "," +
                       std::to_string(card(1, H));
             s.waste = std::to_string(card(7, C));
         }),
         1, 2, card(1, H), 1},
        {"first stock card that fits a column", board([](Stored& s) {
             // The front card 7 of clubs finds no red eight, so the 8 of hearts is the first that
             // fits, on the 9 of spades. The 4 of diamonds would fit too but comes later.
             s.stock = std::to_string(card(7, C)) + "," + std::to_string(card(8, H)) + "," +
                       std::to_string(card(4, D));
             // Three black cards fill the waste without offering a move, so the target stays at
             // the last slot, 2, instead of becoming 3.
             s.waste = std::to_string(card(7, S)) + "," + std::to_string(card(7, C) + 1) + "," +
                       std::to_string(card(3, S));
         }),
         1, 2, card(8, H), 2},
        {"a king alone in its column is not worth moving",
         board([](Stored& s) { s.cols[0] = e(card(13, S)); }), -999, -999, 0, 0},
        {"a red six on a black seven, with another black seven elsewhere", board([](Stored& s) {
             // Both black fives of the filler are replaced here, as either would fit on the red
             // six and give a real move. What is left is shifting the six between equal sevens,
             // which gains nothing.
             s.cols[1] = e(card(7, S)) + "," + e(card(6, H));
             s.cols[4] = e(card(7, C));
             s.cols[5] = e(card(10, C));
         }),
         -999, -999, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board);
        EXPECT_EQ(scene->mHintFromState, c.fromState);
        EXPECT_EQ(scene->mHintToState, c.toState);
        if (c.fromState != -999) {
            ASSERT_NE(scene->mHintCard, nullptr);
            EXPECT_EQ(scene->mHintCard->getIndex(), c.cardIndex);
            EXPECT_EQ(scene->mHintToIndex, c.toIndex);
            EXPECT_EQ(scene->mHintFromCol, scene->mHintCard->getCOL());
        }
        // The button lights up once a search has run, even if it found nothing.
        EXPECT_EQ(hintOpacity(), 255);
    }
}

TEST_F(HintTest, GhostGlidesTheHintedCardToItsPlaceAgainAndAgain) {
    Stored s = quietBoard();
    s.cols[6] = e(card(1, H));
    start(s);
    KVCard* ghost = scene->mHintGhost;
    const engine::Vec2 from = byIndex(card(1, H))->getKVDefautlPos();
    const engine::Vec2 to = scene->foundationPos(0);
    pressHint();
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_TRUE(ghost->IsOpen());
    EXPECT_EQ(ghost->getIndex(), card(1, H));
    EXPECT_EQ(ghost->getLocalZOrder(), 444);
    EXPECT_EQ(ghost->getOpacity(), 200);
    host->advance(0.55);
    EXPECT_TRUE(near(ghost->getPosition(), to));
    // A second press while it plays changes nothing.
    pressHint();
    // Had the second press restarted the glide, the ghost would be back at its start here.
    EXPECT_TRUE(near(ghost->getPosition(), to));
    host->advance(0.2);
    // Shortly after arriving, the ghost is near its start again, so the glide repeats without
    // another press.
    EXPECT_LT(ghost->getPosition().distance(from), from.distance(to) / 2);
    EXPECT_TRUE(toasts().empty());

    // The next action stops it.
    tap(byIndex(card(1, H)));
    EXPECT_FALSE(ghost->isVisible());
}

TEST_F(HintTest, StockHintShowsACardBackGlidingToTheNextWasteSlot) {
    Stored s = quietBoard();
    s.stock = std::to_string(card(8, H)) + "," + std::to_string(card(1, D));
    s.waste = std::to_string(card(7, C));
    start(s);
    pressHint();
    KVCard* ghost = scene->mHintGhost;
    EXPECT_TRUE(ghost->isVisible());
    // The ghost stays face down, so the hint doesn't give away the stock card.
    EXPECT_FALSE(ghost->IsOpen());
    host->advance(0.55);
    EXPECT_TRUE(near(ghost->getPosition(), scene->wasteSlotPos(1)));
}

TEST_F(HintTest, ColumnHintLandsBelowTheTargetCard) {
    Stored s = quietBoard();
    s.waste = std::to_string(card(8, H));
    start(s);
    pressHint();
    host->advance(0.55);
    // The target is the 9 of spades at 770, and a card on a face-up one lies 44 lower, at 726.
    EXPECT_TRUE(near(scene->mHintGhost->getPosition(), scene->columnPos(0, 770 - 44)));
}

TEST_F(HintTest, NoMoveShowsTheToastAndMovesNothing) {
    start(quietBoard());
    pressHint();
    EXPECT_EQ(toasts(), std::vector<std::string>{"No hint!"});
    EXPECT_FALSE(scene->mHintGhost->isVisible());
}

TEST_F(HintTest, HintButtonWaitsForTheFirstSearchAfterADeal) {
    start();
    scene->onStartRandomDeal();
    EXPECT_EQ(hintOpacity(), 150);
    // The search runs between 0.70 and 0.75 seconds after the deal starts, so these two steps
    // enclose it.
    host->advance(0.70);
    EXPECT_EQ(hintOpacity(), 150);
    host->advance(0.05);
    EXPECT_EQ(hintOpacity(), 255);
}

}  // namespace
}  // namespace klondiketest
