#include "table/KVPile.h"

#include <gtest/gtest.h>

#include "tests/table/LooseCards.h"

namespace {

using Role = KVPile::Role;

TEST(KVPile, APileGivesItsCardsTheirStateAndColumn) {
    struct Case {
        const char* name;
        Role role;
        int index;
        bool faceUp;
        KVCard::CARD_STATE state;
        int column;
    };
    const Case cases[] = {
        {"column, face up", Role::Column, 3, true, KVCard::STATE_COLUMN_OPEN, 3},
        {"column, face down", Role::Column, 3, false, KVCard::STATE_COLUMN_CLOSED, 3},
        {"foundation", Role::Foundation, 2, true, KVCard::STATE_FOUNDATION, 2},
        {"Klondike's stock", Role::Stock, -1, false, KVCard::STATE_STOCK, -1},
        {"a Spider stock pile", Role::Stock, 4, false, KVCard::STATE_STOCK, 4},
        {"waste: the slot", Role::Waste, 0, true, KVCard::STATE_WASTE, 1},
        {"free cell: the slot", Role::FreeCell, 0, true, KVCard::STATE_WASTE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LooseCards loose({1, 2});
        KVPile pile(c.role, c.index);
        pile.add(loose.cards[0], c.faceUp);
        pile.add(loose.cards[1], c.faceUp);
        EXPECT_EQ(loose.cards[1]->getCARD_STATE(), c.state);
        EXPECT_EQ(loose.cards[1]->getCOL(), c.column);
    }
}

TEST(KVPile, SlotRowsRenumberTheirCardsAsTheyChange) {
    LooseCards loose({1, 2, 3});
    KVPile waste(Role::Waste, 0);
    for (KVCard* card : loose.cards) waste.add(card);
    EXPECT_TRUE(waste.remove(loose.cards[0]));
    EXPECT_EQ(loose.cards[1]->getCOL(), 0);
    EXPECT_EQ(loose.cards[2]->getCOL(), 1);
    waste.insert(0, loose.cards[0]);
    EXPECT_EQ(waste.cards(), (KVPile::CardList{loose.cards[0], loose.cards[1], loose.cards[2]}));
    EXPECT_EQ(loose.cards[2]->getCOL(), 2);
    EXPECT_FALSE(KVPile(Role::Waste, 0).remove(loose.cards[0]));  // not there: nothing changes
}

TEST(KVPile, AColumnFansItsCardsByTheirFaces) {
    LooseCards loose({1, 2, 3});
    KVPile column(
        Role::Column, 0,
        KVPile::Layout{.base = {50, 770}, .faceDownGap = 22, .faceUpGap = 44, .zBase = 10});
    EXPECT_EQ(column.nextPos(), engine::Vec2(50, 770));
    EXPECT_EQ(column.nextZ(), 11);
    auto lay = [&](KVCard* card, bool up, int z) {
        card->setKVDefautlPos(column.nextPos(up));
        card->setKVDefautlZOrder(z);
        column.add(card, up);
    };
    lay(loose.cards[0], false, 11);
    EXPECT_EQ(column.nextPos(true), engine::Vec2(50, 748));  // 22 below a face-down card
    lay(loose.cards[1], true, 12);
    EXPECT_EQ(column.nextPos(true), engine::Vec2(50, 704));   // 44 below a face-up card
    EXPECT_EQ(column.nextPos(false), engine::Vec2(50, 726));  // a face-down card: 22
    EXPECT_EQ(column.nextPos(true, 17.5f), engine::Vec2(50, 704));
    EXPECT_EQ(column.nextZ(), 13);
    column.turn(loose.cards[1], false);
    EXPECT_EQ(loose.cards[1]->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    EXPECT_EQ(column.nextPos(true, 17.5f), engine::Vec2(50, 726 + 4.5f));
}

TEST(KVPile, StackedPilesAndSlotRowsPlaceByCount) {
    LooseCards loose({1, 2});
    KVPile goal(Role::Foundation, 1, KVPile::Layout{.base = {100, 1055}, .zBase = 10});
    goal.add(loose.cards[0]);
    EXPECT_EQ(goal.nextPos(), engine::Vec2(100, 1055));
    EXPECT_EQ(goal.nextZ(), 11);  // 10 + the cards it holds

    KVPile cells(Role::FreeCell, 0,
                 KVPile::Layout{.base = {405, 912}, .slots = {{405, 912}, {495, 912}}});
    cells.add(loose.cards[1]);
    EXPECT_EQ(cells.nextPos(), engine::Vec2(495, 912));
}

}  // namespace
