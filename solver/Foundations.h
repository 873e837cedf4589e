#pragma once

#include "table/CardRules.h"

namespace solver {

// The foundations as every game's position keeps them: `home[suit - 1]` cards home per suit,
// built up from the ace in one suit each.

template <class Position>
int homeTop(const Position& s, int suit) {
    const int rank = s.home[suit - 1];
    return rank ? CardRules::indexOf(rank, suit) : CardRules::kNoCard;
}

// CardRules::foundationTakes(homeTop(s, suit), card), counted: a foundation holding n cards
// of the suit takes the card of rank n + 1 (tests/solver check that the two agree).
template <class Position>
bool goesHome(const Position& s, int card) {
    return CardRules::rankOfIndex(card) == s.home[CardRules::suitOfIndex(card) - 1] + 1;
}

// A card that nothing left on the table could still want to lie on (its one-lower cards of
// the other colour are home) goes home without losing any line of play. Where foundation
// cards can come back, those one-lower cards might come back to carry the two-lower cards of
// this card's colour, so those must be home as well.
template <class Position>
bool safeHome(const Position& s, int card, bool cardsComeBack = true) {
    const int rank = CardRules::rankOfIndex(card);
    if (rank <= 2) return true;
    const int suit = CardRules::suitOfIndex(card);
    for (int other = 1; other <= 4; ++other) {
        if (other == suit) continue;
        const bool sameColour = !CardRules::alternateColour(suit, other);
        if (!sameColour && s.home[other - 1] < rank - 1) return false;
        if (sameColour && cardsComeBack && s.home[other - 1] < rank - 2) return false;
    }
    return true;
}

}  // namespace solver
