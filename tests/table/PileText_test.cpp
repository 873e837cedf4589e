/*
 * Pins down how PileText turns saved text into piles of cards and back. Each reading test copies
 * the fixture's deck into a pool; takePile and takeColumn pick cards out of that pool by index, so
 * what one call takes is gone for the next. Results are compared as indices or as "index:flag"
 * text, and by pointer where the two copies of 3 must be told apart. The last test joins piles
 * into text, splits it and reads it again, which ties the writing half to the reading half.
 */
#include "table/PileText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table/KVCard.h"
#include "tests/table/LooseCards.h"

namespace {

// Differs from kWhole in what counts as a number: here "2x" names card 2 and the flag "01" opens a
// card, while kWhole skips "2x" and reads "01" as closed.
constexpr PileReading kLeading{};
constexpr PileReading kWhole{.wholeNumbers = true};
// Keeps a column entry that is not exactly index:flag: "1" gives 1:0, and "2:1:0" gives 2:1.
constexpr PileReading kLoose{.looseEntries = true};

// Cards 1-6 and a second copy of 3, as two decks hold every index twice.
class PileTextTest : public ::testing::Test {
protected:
    // The scene inside the table owns the cards and the deck only borrows their pointers, so the
    // table has to stay alive while any pile is in use. deck[0] to deck[5] hold indices 1 to 6,
    // and deck[6] is the second 3.
    void SetUp() override {
        table = std::make_unique<LooseCards>(std::vector<int>{1, 2, 3, 4, 5, 6, 3});
        deck = table->cards;
    }

    // Both copies of 3 come out as 3 here, so a check that cares which copy was taken must compare
    // pointers.
    static std::vector<int> indices(const PileText::Pile& pile) {
        std::vector<int> out;
        for (const KVCard* card : pile) out.push_back(card->getIndex());
        return out;
    }
    // "index:flag" of each entry, as the text would say it again.
    static std::string entriesText(const std::vector<PileText::ColumnEntry>& entries) {
        std::string out;
        for (const auto& entry : entries) {
            if (!out.empty()) out += ',';
            out += std::to_string(entry.card->getIndex()) + (entry.open ? ":1" : ":0");
        }
        return out;
    }

    std::unique_ptr<LooseCards> table;
    PileText::Pile deck;
};

TEST_F(PileTextTest, PileListsTakeEachCardOnceAndSkipWhatNamesNone) {
    struct Case {
        const char* name;
        const char* text;
        PileReading reading;
        std::vector<int> taken;
    };
    const Case cases[] = {
        {"empty text", "", kLeading, {}},
        {"plain list", "5,1,4", kLeading, {5, 1, 4}},
        {"empty pieces", ",5,,1,", kLeading, {5, 1}},
        {"non-numbers and unknown cards", "x,0,7,-2,2", kLeading, {2}},
        {"leading digits", "2x, 4", kLeading, {2, 4}},
        {"whole numbers only", "2x, 4,4", kWhole, {4}},
        {"sign and overflow", "+1,99999999999,-1", kLeading, {1}},
        {"overflow as a whole number", "99999999999,1", kWhole, {1}},
        {"a card named twice", "5,5,1,5", kLeading, {5, 1}},
        {"the second deck's copy", "3,3,3", kLeading, {3, 3}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because takePile removes what it takes from the pool it is
        // given.
        PileText::Pile pool = deck;
        const PileText::Pile taken = PileText::takePile(c.text, pool, c.reading);
        EXPECT_EQ(indices(taken), c.taken) << c.name;
        // With "3,3,3" both copies are taken, the pool drops from 7 cards to 5, and the third 3
        // finds nothing left.
        EXPECT_EQ(pool.size(), deck.size() - taken.size()) << c.name;
        for (const KVCard* card : taken)
            EXPECT_EQ(std::count(pool.begin(), pool.end(), card), 0) << c.name;
    }
}

TEST_F(PileTextTest, PilesShareOnePoolSoLaterMentionsAreSkipped) {
    PileText::Pile pool = deck;
    EXPECT_EQ(indices(PileText::takePile("1,2", pool)), (std::vector<int>{1, 2}));
    // Card 2 left the pool in the call above, so only 6 is found. By the next call 1 and 6 are
    // gone as well, and 5 alone remains of the three named.
    EXPECT_EQ(indices(PileText::takePile("2,6", pool)), (std::vector<int>{6}));
    EXPECT_EQ(entriesText(PileText::takeColumn("1:1,6:0,5:1", pool)), "5:1");
}

TEST_F(PileTextTest, MostLeavesTheRestInThePool) {
    PileText::Pile pool = deck;
    // The limit counts cards taken, not pieces read: x names no card and the second 1 is already
    // gone, so 2 is the second card and ends the reading.
    EXPECT_EQ(indices(PileText::takePile("1,x,1,2,3,4", pool, kLeading, 2)),
              (std::vector<int>{1, 2}));
    // The cards after the limit were never taken, so a later pile may still hold them.
    EXPECT_EQ(indices(PileText::takePile("3,4", pool)), (std::vector<int>{3, 4}));
}

TEST_F(PileTextTest, ColumnEntriesFollowTheGamesReading) {
    struct Case {
        const char* name;
        const char* text;
        PileReading reading;
        const char* taken;
    };
    // When a card is named twice the first mention decides its flag: "4:1,4:0" leaves 4 open.
    const Case cases[] = {
        {"empty text", "", kLeading, ""},
        {"faces", "1:0,2:1", kLeading, "1:0,2:1"},
        {"empty pieces", ",1:1,,", kLeading, "1:1"},
        {"non-numbers", "x:1,1:x,2: 1,3:01", kLeading, "1:0,2:1,3:1"},
        {"whole numbers", "x:1,1:x,2: 1,3:01,4:1,5x:1", kWhole, "1:0,2:0,3:0,4:1"},
        {"a card named twice", "4:1,4:0,1:0", kLeading, "4:1,1:0"},
        {"entries not index:flag are skipped", "1,2:1:0,3:1", kLeading, "3:1"},
        {"loose: a lost flag lies face down", "1,2:1:0,3:1", kLoose, "1:0,2:1,3:1"},
    };
    for (const Case& c : cases) {
        PileText::Pile pool = deck;
        EXPECT_EQ(entriesText(PileText::takeColumn(c.text, pool, c.reading)), c.taken) << c.name;
    }
}

TEST_F(PileTextTest, RowsOfPilesNeedTheirCount) {
    struct Case {
        const char* text;
        size_t count;
        std::vector<std::string> pieces;
    };
    // A row of n piles has n - 1 separators, so "1#2,3##" makes four pieces, two of them empty. A
    // row with another number of pieces yields no pieces at all, not a partial list.
    const Case cases[] = {
        {"", 1, {""}},
        {"", 4, {}},
        {"###", 4, {"", "", "", ""}},
        {"1#2,3##", 4, {"1", "2,3", "", ""}},
        {"1#2#3#4#5", 4, {}},
        {"1#2", 4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PileText::splitPiles(c.text, c.count), c.pieces) << c.text << " / " << c.count;
}

TEST_F(PileTextTest, WrittenFormsReadBackToTheSamePiles) {
    PileText::Pile pool = deck;
    const std::vector<PileText::Pile> piles = {{pool[4], pool[0]}, {}, {pool[2]}};
    EXPECT_EQ(PileText::joinIndices(piles[0]), "5,1");
    EXPECT_EQ(PileText::joinIndices({}), "");
    const std::string row = PileText::joinPiles(piles);
    EXPECT_EQ(row, "5,1##3");
    const auto pieces = PileText::splitPiles(row, piles.size());
    ASSERT_EQ(pieces.size(), piles.size());
    // Piles are compared by pointer, so the 3 must come back as the copy at deck[2], not the one
    // at deck[6].
    for (size_t p = 0; p < piles.size(); ++p)
        EXPECT_EQ(PileText::takePile(pieces[p], pool), piles[p]) << p;

    // The written flag comes from the card's own state, so the states are set before joining:
    // deck[3] is index 4 and gives 4:0, deck[1] is index 2 and gives 2:1. The empty second column
    // leaves just the trailing separator.
    deck[1]->setCARD_STATE(KVCard::STATE_COLUMN_OPEN);
    deck[3]->setCARD_STATE(KVCard::STATE_COLUMN_CLOSED);
    const std::string columns = PileText::joinColumns({{deck[3], deck[1]}, {}});
    EXPECT_EQ(columns, "4:0,2:1#");
    PileText::Pile fresh = deck;
    EXPECT_EQ(entriesText(PileText::takeColumn(PileText::splitPiles(columns, 2)[0], fresh)),
              "4:0,2:1");
}

}  // namespace
