/*
 * Table-driven checks of the card rules: small cards are built by rank and suit, passed to the
 * rule functions and compared with expected answers. The numbering test comes first because the
 * later tables build their cards through the same index. Joining two cards is then tested by
 * itself, followed by the column, foundation and run rules. SCOPED_TRACE names the failing row,
 * since the rows share one set of expectations.
 */
#include "table/CardRules.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using CardRules::Joining;
using CardRules::kNoCard;

// Suits: 1 spades and 2 clubs (black), 3 diamonds and 4 hearts (red).
constexpr int card(int rank, int suit) { return CardRules::indexOf(rank, suit); }

TEST(CardRules, IndexRankAndSuitRoundTrip) {
    for (int index = 1; index <= 52; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(card(CardRules::rankOfIndex(index), CardRules::suitOfIndex(index)), index);
    }
    // The round trip would pass for any consistent numbering, so two neighbouring indices pin this
    // one: 13 ends the spades and 14 starts the clubs.
    EXPECT_EQ(CardRules::rankOfIndex(13), 13);  // the spade king
    EXPECT_EQ(CardRules::suitOfIndex(14), 2);   // the club ace
}

TEST(CardRules, JoiningNeedsOneRankLowerAndTheRulesColourOrSuit) {
    struct Case {
        const char* name;
        // The upper card lies on the lower one, so a join needs upper to be exactly one rank below
        // lower. The six of hearts on the seven of spades joins by alternate colour and by any
        // suit, but not by same suit.
        int upper, lower;
        bool alternate, anySuit, sameSuit;
    };
    const Case cases[] = {
        {"red on black", card(6, 4), card(7, 1), true, true, false},
        {"black on red", card(6, 2), card(7, 3), true, true, false},
        {"black on black", card(6, 2), card(7, 1), false, true, false},
        {"same suit", card(6, 3), card(7, 3), false, true, true},
        {"two ranks lower", card(5, 4), card(7, 1), false, false, false},
        {"one rank higher", card(8, 4), card(7, 1), false, false, false},
        {"equal ranks", card(7, 4), card(7, 1), false, false, false},
        {"ace on two", card(1, 1), card(2, 1), false, true, true},
        {"king never on an ace", card(13, 4), card(1, 1), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardRules::joins(Joining::AlternateColour, c.upper, c.lower), c.alternate);
        EXPECT_EQ(CardRules::joins(Joining::AnySuit, c.upper, c.lower), c.anySuit);
        EXPECT_EQ(CardRules::joins(Joining::SameSuit, c.upper, c.lower), c.sameSuit);
    }
}

TEST(CardRules, ColumnsTakeWhatEachGameAllows) {
    struct Case {
        const char* name;
        // The covered card comes first here, the reverse of the order joins() takes; kNoCard as
        // top stands for an empty column.
        int top, card;
        bool klondike, freeCell, spider;
    };
    // The empty-column rows set Klondike apart, as it takes only a king there. The black six on a
    // black seven sets Spider apart, as its columns ignore colour when a card is laid.
    const Case cases[] = {
        {"king on an empty column", kNoCard, card(13, 3), true, true, true},
        {"queen on an empty column", kNoCard, card(12, 3), false, true, true},
        {"ace on an empty column", kNoCard, card(1, 1), false, true, true},
        {"red six on a black seven", card(7, 2), card(6, 3), true, true, true},
        {"black six on a black seven", card(7, 2), card(6, 1), false, false, true},
        {"six on a six", card(6, 2), card(6, 3), false, false, false},
        {"seven on a six", card(6, 2), card(7, 3), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardRules::columnTakes(CardRules::kKlondikeColumns, c.top, c.card), c.klondike);
        EXPECT_EQ(CardRules::columnTakes(CardRules::kFreeCellColumns, c.top, c.card), c.freeCell);
        EXPECT_EQ(CardRules::columnTakes(CardRules::kSpiderColumns, c.top, c.card), c.spider);
    }
}

TEST(CardRules, FoundationsBuildInSuitUpFromTheAce) {
    struct Case {
        const char* name;
        int top, card;
        bool takes;
    };
    // Foundations climb while columns descend, so the queen on its king, a fair column move within
    // a suit, must be refused here. An empty foundation takes an ace and refuses a two.
    const Case cases[] = {
        {"ace on an empty foundation", kNoCard, card(1, 4), true},
        {"two on an empty foundation", kNoCard, card(2, 4), false},
        {"two on its ace", card(1, 4), card(2, 4), true},
        {"two on another suit's ace", card(1, 3), card(2, 4), false},
        {"three on its ace", card(1, 4), card(3, 4), false},
        {"king on its queen", card(12, 1), card(13, 1), true},
        {"queen on its king", card(13, 1), card(12, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardRules::foundationTakes(c.top, c.card), c.takes);
    }
}

TEST(CardRules, MovableRunIsTheJoinedTopOfTheFaceUpCards) {
    struct Case {
        const char* name;
        std::vector<int> faceUp;  // bottom first
        size_t alternate, anySuit, sameSuit;
    };
    // The length is counted from the last card down to the first pair that does not join. For
    // spade 9, diamond 7, spade 6 the six joins the seven by colour, but seven to nine skips a
    // rank, giving 2, 2 and 1. An empty list gives 0 and a lone card 1.
    const Case cases[] = {
        {"no face-up card", {}, 0, 0, 0},
        {"a lone card", {card(4, 1)}, 1, 1, 1},
        {"alternating", {card(9, 3), card(8, 1), card(7, 4)}, 3, 3, 1},
        {"broken below the top two", {card(10, 1), card(9, 3), card(8, 1), card(7, 2)}, 1, 4, 1},
        {"a gap in rank stops every rule", {card(9, 1), card(7, 3), card(6, 1)}, 2, 2, 1},
        {"a same-suit run", {card(3, 2), card(2, 2), card(1, 2)}, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardRules::movableRunLength(c.faceUp, Joining::AlternateColour), c.alternate);
        EXPECT_EQ(CardRules::movableRunLength(c.faceUp, Joining::AnySuit), c.anySuit);
        EXPECT_EQ(CardRules::movableRunLength(c.faceUp, Joining::SameSuit), c.sameSuit);
    }
}

TEST(CardRules, CompleteRunIsKingToAceOnTop) {
    auto run = [](int suitOfFive) {
        std::vector<int> cards;
        // Hearts from king to ace, except that the five takes the given suit: 4 keeps the run in
        // one suit, while 2 puts in a club that breaks only the suit, not the ranks.
        for (int rank = 13; rank >= 1; --rank)
            cards.push_back(card(rank, rank == 5 ? suitOfFive : 4));
        return cards;
    };
    std::vector<int> sameSuit = run(4);
    std::vector<int> mixed = run(2);
    EXPECT_TRUE(CardRules::endsInCompleteRun(sameSuit, Joining::SameSuit));
    EXPECT_TRUE(CardRules::endsInCompleteRun(mixed, Joining::AnySuit));
    EXPECT_FALSE(CardRules::endsInCompleteRun(mixed, Joining::SameSuit));

    std::vector<int> underAQueen = sameSuit;
    underAQueen.insert(underAQueen.begin(), card(12, 1));  // cards below the run do not matter
    EXPECT_TRUE(CardRules::endsInCompleteRun(underAQueen, Joining::SameSuit));

    std::vector<int> twoOnTop = sameSuit;
    twoOnTop.push_back(card(2, 4));  // the run must end in the ace on top
    EXPECT_FALSE(CardRules::endsInCompleteRun(twoOnTop, Joining::AnySuit));

    // Dropping the king leaves twelve cards that still join from queen to ace, so joining alone is
    // not enough for a complete run.
    std::vector<int> noKing(sameSuit.begin() + 1, sameSuit.end());
    EXPECT_FALSE(CardRules::endsInCompleteRun(noKing, Joining::AnySuit));
}

}  // namespace
