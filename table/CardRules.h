#pragma once

#include <cstddef>
#include <span>

// The rules of which card may go where, as pure functions of card indices (1..52; suits
// 1-2 are black, 3-4 red). They know no nodes and no view, so the games, their shading
// and an outside solver all ask the very same questions and can never disagree.
// `kNoCard` (0) stands for the top of an empty pile.
namespace CardRules {

inline constexpr int kNoCard = 0;

constexpr int suitOfIndex(int index) { return (index - 1) / 13 + 1; }
constexpr int rankOfIndex(int index) { return (index - 1) % 13 + 1; }
constexpr int indexOf(int rank, int suit) { return (suit - 1) * 13 + rank; }
constexpr bool isBlack(int suit) { return suit < 3; }
constexpr bool isRed(int suit) { return !isBlack(suit); }
constexpr bool alternateColour(int suitA, int suitB) { return isBlack(suitA) != isBlack(suitB); }
// `upper` may lie on `lower` in a descending run (one rank lower).
constexpr bool isOneBelow(int upperRank, int lowerRank) { return upperRank + 1 == lowerRank; }

// How face-up cards join into a run that moves (or goes home) as one: always one rank lower,
// and then in the other colour, in any suit, or in the same suit.
enum class Joining { AlternateColour, AnySuit, SameSuit };

// Whether card `upper` may lie on card `lower` in a run under `rule`.
constexpr bool joins(Joining rule, int upper, int lower) {
    if (!isOneBelow(rankOfIndex(upper), rankOfIndex(lower))) return false;
    switch (rule) {
        case Joining::AlternateColour:
            return alternateColour(suitOfIndex(upper), suitOfIndex(lower));
        case Joining::SameSuit:
            return suitOfIndex(upper) == suitOfIndex(lower);
        case Joining::AnySuit:
            break;
    }
    return true;
}

// What a game's columns take: a card that joins the top card under `joining`; an empty
// column takes only a king, or any card.
struct ColumnRule {
    Joining joining;
    bool emptyTakesOnlyKing;
};
// Klondike: an empty pile takes a king; otherwise one rank lower in the other colour.
inline constexpr ColumnRule kKlondikeColumns{Joining::AlternateColour, true};
// FreeCell: any card on an empty column; otherwise one rank lower in the other colour.
inline constexpr ColumnRule kFreeCellColumns{Joining::AlternateColour, false};
// Spider: any card on an empty column; otherwise one rank lower, suits never compared.
inline constexpr ColumnRule kSpiderColumns{Joining::AnySuit, false};

// Whether a column whose top card is `top` (kNoCard: empty) takes `card`.
constexpr bool columnTakes(ColumnRule rule, int top, int card) {
    if (top == kNoCard) return !rule.emptyTakesOnlyKing || rankOfIndex(card) == 13;
    return joins(rule.joining, card, top);
}

// What a game's piles take from the player and let go of (KVPile::accepts / canLift).
// Columns take what `columns` says; a foundation takes one card by foundationTakes; free
// cells take one card while one is empty; a stock and a waste take nothing from the player.
struct PileRules {
    ColumnRule columns;
    // A column lets go of any face-up card with the cards on it (false), or only of a card in
    // its movable run under `columns.joining` (true).
    bool liftsRunOnly;
    // Whether the player may lay a card on a foundation (Spider's fill by themselves).
    bool foundationsTakeCards;
    // Whether a foundation's top card may be played back onto a column.
    bool foundationsGiveBack;
};
inline constexpr PileRules kKlondikePiles{kKlondikeColumns, false, true, true};
inline constexpr PileRules kFreeCellPiles{kFreeCellColumns, true, true, true};
inline constexpr PileRules kSpiderPiles{kSpiderColumns, true, false, false};

// Whether a foundation whose top card is `top` (kNoCard: empty) takes `card`: the same suit
// ascending from the ace.
constexpr bool foundationTakes(int top, int card) {
    if (top == kNoCard) return rankOfIndex(card) == 1;
    return suitOfIndex(card) == suitOfIndex(top) && isOneBelow(rankOfIndex(top), rankOfIndex(card));
}

// How many cards on top of a column's face-up cards (`faceUp`, bottom first) form its
// movable run under `rule`: the top card and each card below it that it joins, in turn.
constexpr std::size_t movableRunLength(std::span<const int> faceUp, Joining rule) {
    if (faceUp.empty()) return 0;
    std::size_t length = 1;
    for (std::size_t i = faceUp.size() - 1; i > 0 && joins(rule, faceUp[i], faceUp[i - 1]); --i)
        ++length;
    return length;
}

// The length of a completed run: a king down to the ace.
inline constexpr std::size_t kCompleteRunLength = 13;

// Whether the top of a column's face-up cards (`faceUp`, bottom first) is a complete run,
// king down to the ace, joined under `rule`.
constexpr bool endsInCompleteRun(std::span<const int> faceUp, Joining rule) {
    if (faceUp.size() < kCompleteRunLength || rankOfIndex(faceUp.back()) != 1) return false;
    return movableRunLength(faceUp.subspan(faceUp.size() - kCompleteRunLength), rule) ==
           kCompleteRunLength;
}

}  // namespace CardRules
