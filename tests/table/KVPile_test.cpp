/*
 * Checks how a pile labels, places and guards its cards, using loose cards instead of a whole
 * table. Adding a card writes a state and column into it, and the pile works out position and z
 * order for the card to come. The last two tests go through Laid, which fills a pile under one
 * game's rules and keeps the offered cards outside it, then ask what the pile takes and what it
 * lets go.
 */
#include "table/KVPile.h"

#include <gtest/gtest.h>

#include "tests/table/LooseCards.h"

namespace {

using Role = KVPile::Role;

// The second card is the one checked, because a first card's slot number, 0, would equal the row's
// index. Columns, foundations and stocks pass on their own index as the column; waste and free
// cell rows pass on the slot, so the second card gets 1. Free cell cards share STATE_WASTE with
// the waste.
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
    // Taking out the first card moves the others down a slot, from columns 1 and 2 to 0 and 1; the
    // insert at 0 below pushes them up again.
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
    // With no cards yet, the next position is the layout's base and the next z is one above zBase:
    // 10 + 1 = 11.
    EXPECT_EQ(column.nextPos(), engine::Vec2(50, 770));
    EXPECT_EQ(column.nextZ(), 11);
    // The position has to be asked for and stored before add: nextPos answers for a card not yet
    // in the pile, and the card after it is placed from the position stored here.
    auto lay = [&](KVCard* card, bool up, int z) {
        card->setKVDefautlPos(column.nextPos(up));
        card->setKVDefautlZOrder(z);
        column.add(card, up);
    };
    lay(loose.cards[0], false, 11);
    EXPECT_EQ(column.nextPos(true), engine::Vec2(50, 748));  // 22 below a face-down card
    lay(loose.cards[1], true, 12);
    EXPECT_EQ(column.nextPos(true), engine::Vec2(50, 704));   // 44 below a face-up card
    // The wide gap needs both cards face up. From y 748 that gives 748 - 44 = 704, but 748 - 22 =
    // 726 when the next card is face down.
    EXPECT_EQ(column.nextPos(false), engine::Vec2(50, 726));  // a face-down card: 22
    EXPECT_EQ(column.nextPos(true, 17.5f), engine::Vec2(50, 704));
    EXPECT_EQ(column.nextZ(), 13);
    column.turn(loose.cards[1], false);
    EXPECT_EQ(loose.cards[1]->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    // The turned card stays at y 748 but now counts as face down, so the second argument replaces
    // the gap of 22: 748 - 17.5 = 730.5. Above, with the card face up, the same argument changed
    // nothing.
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
    // One cell is taken, so the next card goes to slot 1, the second entry of slots.
    EXPECT_EQ(cells.nextPos(), engine::Vec2(495, 912));
}

// A pile of `role` under `rules` holding `cards` (face up where `up` says so) answers what a
// player may lay on it and lift from it.
struct Laid {
    // Held and asked cards are made in one LooseCards, held ones first, so an index below
    // cards.size() is a card in the pile and the rest are on offer in their given order. up needs
    // an entry for every held card, since it is read without a range check.
    Laid(Role role, const CardRules::PileRules* rules, std::vector<int> cards, std::vector<bool> up,
         std::vector<int> asked)
        : loose([&] {
              std::vector<int> all = cards;
              all.insert(all.end(), asked.begin(), asked.end());
              return all;
          }()),
          pile(role, 0, KVPile::Layout{.base = {0, 0}, .slots = {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}) {
        pile.setRules(rules);
        for (size_t i = 0; i < cards.size(); ++i) {
            pile.add(loose.cards[i], up[i]);
            if (up[i]) loose.cards[i]->show();
        }
        for (size_t i = cards.size(); i < loose.cards.size(); ++i)
            offered.push_back(loose.cards[i]);
    }
    // loose has to stay declared before pile: members are built in this order and destroyed in
    // reverse, so the pile is gone before loose is.
    LooseCards loose;
    KVPile pile;
    KVPile::CardList offered;
};

TEST(KVPile, APileAcceptsWhatItsRoleAndTheGamesRulesAllow) {
    // Cards are numbered from 1, thirteen to a suit: the queen of clubs is 13 + 12 = 25 and the
    // queen of diamonds 26 + 12 = 38.
    constexpr int kKingSpades = 13, kQueenDiamonds = 38, kQueenClubs = 25, kAceSpades = 1,
                  kTwoSpades = 2, kTwoClubs = 15;
    const auto* klondike = &CardRules::kKlondikePiles;
    const auto* freecell = &CardRules::kFreeCellPiles;
    const auto* spider = &CardRules::kSpiderPiles;
    struct Case {
        const char* name;
        Role role;
        const CardRules::PileRules* rules;
        std::vector<int> cards;
        std::vector<int> offered;
        bool accepts;
    };
    // In the case with two queens, the queen of diamonds fits the black king and the run is
    // accepted, although the queen of clubs does not follow her: accepts does not check the run
    // itself. Free cells count against the four slots Laid sets up, so 3 held cards leave room for
    // one more and 4 leave none.
    const Case cases[] = {
        {"Klondike: an empty column takes a king", Role::Column, klondike, {}, {kKingSpades}, true},
        {"Klondike: ... and nothing else", Role::Column, klondike, {}, {kQueenClubs}, false},
        {"FreeCell: an empty column takes any card",
         Role::Column,
         freecell,
         {},
         {kQueenClubs},
         true},
        {"one lower in the other colour",
         Role::Column,
         freecell,
         {kKingSpades},
         {kQueenDiamonds},
         true},
        {"not in the same colour", Role::Column, klondike, {kKingSpades}, {kQueenClubs}, false},
        {"Spider: any suit", Role::Column, spider, {kKingSpades}, {kQueenClubs}, true},
        {"a run goes by its bottom card",
         Role::Column,
         freecell,
         {kKingSpades},
         {kQueenDiamonds, kQueenClubs},
         true},
        {"an empty foundation takes an ace", Role::Foundation, klondike, {}, {kAceSpades}, true},
        {"a foundation builds up in suit",
         Role::Foundation,
         freecell,
         {kAceSpades},
         {kTwoSpades},
         true},
        {"... never in another suit", Role::Foundation, freecell, {kAceSpades}, {kTwoClubs}, false},
        {"... and one card at a time",
         Role::Foundation,
         klondike,
         {},
         {kAceSpades, kTwoSpades},
         false},
        {"Spider's foundations fill by themselves",
         Role::Foundation,
         spider,
         {},
         {kAceSpades},
         false},
        {"a free cell while one is empty",
         Role::FreeCell,
         freecell,
         {1, 2, 3},
         {kQueenClubs},
         true},
        {"no fifth card in four cells",
         Role::FreeCell,
         freecell,
         {1, 2, 3, 4},
         {kQueenClubs},
         false},
        {"a free cell holds one card",
         Role::FreeCell,
         freecell,
         {},
         {kQueenClubs, kTwoClubs},
         false},
        {"the waste takes nothing from the player", Role::Waste, klondike, {}, {kAceSpades}, false},
        {"nor does the stock", Role::Stock, klondike, {}, {kAceSpades}, false},
        {"a pile without rules takes nothing", Role::Column, nullptr, {}, {kKingSpades}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Laid laid(c.role, c.rules, c.cards, std::vector<bool>(c.cards.size(), true), c.offered);
        EXPECT_EQ(laid.pile.accepts(laid.offered), c.accepts);
    }
}

TEST(KVPile, APileLetsGoOfWhatItsRoleAndTheGamesRulesAllow) {
    // K spades, Q diamonds, 5 clubs: a run of two under a card that does not join it.
    const std::vector<int> cards{13, 38, 18};
    struct Case {
        const char* name;
        Role role;
        const CardRules::PileRules* rules;
        std::vector<bool> up;
        size_t position;
        bool lifts;
    };
    // Positions count from the bottom: 0 is the king, 2 the five on top, and 3 is one past the
    // end. Position 1 tells the games apart: Klondike lifts the queen although the five does not
    // follow her, while FreeCell refuses because the two make no run.
    const Case cases[] = {
        {"Klondike: any face-up card",
         Role::Column,
         &CardRules::kKlondikePiles,
         {false, true, true},
         1,
         true},
        {"never a face-down one",
         Role::Column,
         &CardRules::kKlondikePiles,
         {false, true, true},
         0,
         false},
        {"FreeCell: the movable run's top",
         Role::Column,
         &CardRules::kFreeCellPiles,
         {true, true, true},
         2,
         true},
        {"... not a card below the run",
         Role::Column,
         &CardRules::kFreeCellPiles,
         {true, true, true},
         1,
         false},
        {"a foundation's top card goes back",
         Role::Foundation,
         &CardRules::kKlondikePiles,
         {true, true, true},
         2,
         true},
        {"... only the top",
         Role::Foundation,
         &CardRules::kFreeCellPiles,
         {true, true, true},
         1,
         false},
        {"Spider's foundations keep their cards",
         Role::Foundation,
         &CardRules::kSpiderPiles,
         {true, true, true},
         2,
         false},
        {"every waste card", Role::Waste, &CardRules::kKlondikePiles, {true, true, true}, 0, true},
        {"no stock card", Role::Stock, &CardRules::kKlondikePiles, {false, false, false}, 2, false},
        {"nothing past the top",
         Role::Column,
         &CardRules::kKlondikePiles,
         {true, true, true},
         3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Laid laid(c.role, c.rules, cards, c.up, {});
        EXPECT_EQ(laid.pile.canLift(c.position), c.lifts);
    }
}

}  // namespace
