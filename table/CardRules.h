#pragma once

// The rule vocabulary several games share; suits 1-2 are black, 3-4 red.
namespace CardRules {

constexpr int suitOfIndex(int index) { return (index - 1) / 13 + 1; }
constexpr int rankOfIndex(int index) { return (index - 1) % 13 + 1; }
constexpr int indexOf(int rank, int suit) { return (suit - 1) * 13 + rank; }
constexpr bool isBlack(int suit) { return suit < 3; }
constexpr bool isRed(int suit) { return !isBlack(suit); }
constexpr bool alternateColour(int suitA, int suitB) { return isBlack(suitA) != isBlack(suitB); }
// `upper` may lie on `lower` in a descending run (one rank lower).
constexpr bool isOneBelow(int upperRank, int lowerRank) { return upperRank + 1 == lowerRank; }

}  // namespace CardRules
