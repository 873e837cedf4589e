/*
 * Checks that undo history survives being saved as text and read back. A record names its card by
 * index, so loading needs the list of cards to turn that index into a pointer again. Records join
 * into groups and groups into a stack, and the tests cover the round trip at each level, then
 * damaged text and text far longer than the loader's bounds, which must still give a stack of
 * limited size.
 */
#include "table/KVUndo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table/KVCard.h"
#include "tests/table/LooseCards.h"

namespace {

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<int> indices;
        for (int index = 1; index <= 52; ++index) indices.push_back(index);
        table = std::make_unique<LooseCards>(indices);
        cards = table->cards;
    }
    // Card indices start at 1, so card(27) is cards[26]. An index of 0 would wrap round, which is
    // why the case tables test for 0 before calling this.
    KVCard* card(int index) const { return cards[size_t(index - 1)]; }

    std::unique_ptr<LooseCards> table;
    std::vector<KVCard*> cards;
};

TEST_F(UndoTest, RecordTextHasFiveParts) {
    struct Case {
        int index;  // 0: no card
        int fromState, toState, fromCol, toCol;
        const char* text;
    };
    const Case cases[] = {
        {27, 3, 4, 4, 4, "27:3:4:4:4"},
        {0, 1, 2, 3, 4, "-1:1:2:3:4"},
        {14, 4, 5, -1, -7, "14:4:5:-1:-7"},
        {52, 0, 0, 0, 0, "52:0:0:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The card comes last in the struct but first in the text: {4, 5, -1, -7, card 14} is
        // saved as "14:4:5:-1:-7". A null card is written as -1.
        KVUndo record{c.fromState, c.toState, c.fromCol, c.toCol,
                      c.index ? card(c.index) : nullptr};
        EXPECT_EQ(record.save(), c.text);
        KVUndo back;
        back.load(record.save(), cards);
        EXPECT_EQ(back.card, record.card);
        EXPECT_EQ(back.fromState, c.fromState);
        EXPECT_EQ(back.toState, c.toState);
        EXPECT_EQ(back.fromCol, c.fromCol);
        EXPECT_EQ(back.toCol, c.toCol);
    }
}

// The number of parts decides: with anything but five, the record keeps its old values. With five,
// each piece is read as far as its digits go, so "x:a:3b:-2:" gives 0, 0, 3, -2 and 0, and index 0
// matches no card.
TEST_F(UndoTest, LoadReadsWhatItCanAndLeavesMalformedTextAlone) {
    struct Case {
        const char* text;
        int cardIndex;  // 0: no card; -99: the record is expected unchanged
        int fromState, toState, fromCol, toCol;
    };
    const Case cases[] = {
        {"5:1:2", -99, 0, 0, 0, 0},      {"5:1:2:3:4:9", -99, 0, 0, 0, 0},
        {"", -99, 0, 0, 0, 0},           {"5,1,2,3,4", -99, 0, 0, 0, 0},
        {"-1:2:4:-1:6", 0, 2, 4, -1, 6}, {"99:1:2:3:4", 0, 1, 2, 3, 4},  // an index no card has
        {"x:a:3b:-2:", 0, 0, 3, -2, 0},  // non-numeric pieces read as 0
        {"12:4:4:0:6", 12, 4, 4, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record starts with values of its own, so that a load which changes nothing can be
        // told from one which writes zeros.
        KVUndo record{7, 8, 9, 10, card(33)};
        record.load(c.text, cards);
        if (c.cardIndex == -99) {
            EXPECT_EQ(record.save(), "33:7:8:9:10");
            continue;
        }
        EXPECT_EQ(record.card, c.cardIndex ? card(c.cardIndex) : nullptr);
        EXPECT_EQ(record.fromState, c.fromState);
        EXPECT_EQ(record.toState, c.toState);
        EXPECT_EQ(record.fromCol, c.fromCol);
        EXPECT_EQ(record.toCol, c.toCol);
    }
}

TEST_F(UndoTest, FindCardByIndexTakesTheFirstMatch) {
    std::vector<KVCard*> twoDecks = cards;
    twoDecks.insert(twoDecks.end(), cards.begin(), cards.end());
    // Reversing just the second half puts card 1 at positions 0 and 103, and card 52 at 51 and 52.
    std::reverse(twoDecks.begin() + 52, twoDecks.end());
    EXPECT_EQ(KVUndo::findCardByIndex(twoDecks, 1), card(1));
    EXPECT_EQ(KVUndo::findCardByIndex(twoDecks, 52), card(52));
    EXPECT_EQ(KVUndo::findCardByIndex(twoDecks, 0), nullptr);
    EXPECT_EQ(KVUndo::findCardByIndex(twoDecks, 53), nullptr);
    EXPECT_EQ(KVUndo::findCardByIndex({}, 1), nullptr);
}

TEST_F(UndoTest, StackTextRoundTripsToTheSameCardsGroupsAndOrder) {
    // Groups of two, one and three records use all the separators: colons inside a record, commas
    // between records and # between groups. The last record has no card, so null has to survive as
    // well.
    const KVUndoStack stack = {
        {{4, 5, 2, 0, card(14)}, {3, 4, 4, 4, card(27)}},
        {{2, 4, -1, 6, card(40)}},
        {{1, 2, -1, 0, card(3)}, {2, 2, 1, 0, card(9)}, {2, 1, 0, -1, nullptr}},
    };
    const std::string text = saveUndoStack(stack);
    EXPECT_EQ(text, "14:4:5:2:0,27:3:4:4:4#40:2:4:-1:6#3:1:2:-1:0,9:2:2:1:0,-1:2:1:0:-1");
    const KVUndoStack back = loadUndoStack(text, cards);
    ASSERT_EQ(back.size(), stack.size());
    for (size_t g = 0; g < stack.size(); ++g) {
        ASSERT_EQ(back[g].size(), stack[g].size());
        for (size_t r = 0; r < stack[g].size(); ++r) {
            EXPECT_EQ(back[g][r].card, stack[g][r].card);
            EXPECT_EQ(back[g][r].save(), stack[g][r].save());
        }
    }
    EXPECT_EQ(saveUndoStack(back), text);
}

TEST_F(UndoTest, SmallStacks) {
    EXPECT_EQ(saveUndoStack({}), "");
    // Empty text means no groups at all, not one group with a damaged record.
    EXPECT_TRUE(loadUndoStack("", cards).empty());
    const std::string one = saveUndoStack({{{3, 4, 4, 4, card(27)}}});
    EXPECT_EQ(one, "27:3:4:4:4");
    EXPECT_EQ(one.find_first_of(",#"), std::string::npos);
    const KVUndoStack back = loadUndoStack(one, cards);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].size(), 1u);
    EXPECT_EQ(back[0][0].card, card(27));
}

TEST_F(UndoTest, DamagedRecordsInAStackReadAsEmptyRecords) {
    // A damaged record keeps its place with every number -1 and no card, so the records
    // around it stay where they were; undoing it does nothing.
    const KVUndoStack back = loadUndoStack("5:1:2#27:3:4:4:4,junk", cards);
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0].size(), 1u);
    // The damaged record is the sole one in its group, and the group still counts, so the number
    // of undo steps stays the same.
    EXPECT_EQ(back[0][0].save(), "-1:-1:-1:-1:-1");
    ASSERT_EQ(back[1].size(), 2u);
    EXPECT_EQ(back[1][0].card, card(27));
    EXPECT_EQ(back[1][1].save(), "-1:-1:-1:-1:-1");
}

TEST_F(UndoTest, AStackLongerThanAnyGameMakesIsReadOnlyToItsNewestGroups) {
    // Group i's record moves card 27 to column i, so the groups read say which they are.
    auto groups = [](size_t from, size_t count, size_t records) {
        // Separators go between items and not after the last: groups(2, 2, 1) gives
        // "27:3:4:4:2#27:3:4:4:3".
        std::string text;
        for (size_t g = from; g < from + count; ++g) {
            if (g > from) text += '#';
            for (size_t r = 0; r < records; ++r) {
                if (r > 0) text += ',';
                text += "27:3:4:4:" + std::to_string(g);
            }
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        size_t groups;    // groups read
        size_t records;   // records in the newest group
        int oldestToCol;  // the oldest group read, or -1 for damaged records
    };
    // Oldest groups are dropped first: with one group too many, group 0 goes and the first one
    // read says column 1. A million # signs enclose empty groups, each read as one damaged record,
    // hence -1. In the last case the bound on records allows q = kMaxUndoRecords /
    // kMaxUndoGroupRecords full groups, so groups 1000 - q to 999 remain.
    const Case cases[] = {
        {"at the bound of groups", groups(0, kMaxUndoGroups, 1), kMaxUndoGroups, 1, 0},
        {"one group more", groups(0, kMaxUndoGroups + 1, 1), kMaxUndoGroups, 1, 1},
        {"a million empty groups", std::string(1000000, '#'), kMaxUndoGroups, 1, -1},
        {"a million empty records", std::string(1000000, ','), 1, kMaxUndoGroupRecords, -1},
        {"a group of every card", groups(0, 1, kMaxUndoGroupRecords), 1, kMaxUndoGroupRecords, 0},
        {"one record too many in a group", groups(0, 1, kMaxUndoGroupRecords + 1), 1,
         kMaxUndoGroupRecords, 0},
        {"more records than the bound", groups(0, 1000, kMaxUndoGroupRecords),
         kMaxUndoRecords / kMaxUndoGroupRecords, kMaxUndoGroupRecords,
         int(1000 - kMaxUndoRecords / kMaxUndoGroupRecords)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVUndoStack back = loadUndoStack(c.text, cards);
        // This has to stop the test on a mismatch, since back() and front() below are undefined on
        // an empty stack.
        ASSERT_EQ(back.size(), c.groups);
        EXPECT_EQ(back.back().size(), c.records);
        EXPECT_EQ(back.front().front().toCol, c.oldestToCol);
        size_t records = 0;
        for (const KVUndoGroup& group : back) records += group.size();
        EXPECT_LE(records, kMaxUndoRecords);
    }
}

TEST(UndoTextToInt, ReadsLeadingSignedDigits) {
    struct Case {
        const char* text;
        int value;
    };
    // A leading space or sign is accepted, reading stops at the first other character, and text
    // without digits gives 0. Numbers too large for an int stop at its limits instead of wrapping.
    // The lowest one is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus sign is applied.
    const Case cases[] = {{"12", 12},
                          {"-1", -1},
                          {"+7", 7},
                          {"12abc", 12},
                          {"abc", 0},
                          {"", 0},
                          {"-", 0},
                          {" 4", 4},
                          {"2147483647", 2147483647},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(KVUndo::textToInt(c.text), c.value) << c.text;
}

}  // namespace
