#pragma once

#include <array>

// What tells the three Spider members apart; everything else is one implementation.
struct SpiderVariant {
    // The scene's class name, reported by the script mode's dump.
    const char* sceneName;
    // Suits of the eight 13-card sets, in creation order (1 spades, 2 clubs, 3 diamonds,
    // 4 hearts).
    std::array<int, 8> suits;
    // The 1-suit member keeps its one suit in mSuit instead of mVecSuits.
    bool singleSuit;
    // Whether a completed run must be of one suit and a tap prefers a destination of the
    // moved card's suit.
    bool suitsCount;
    // Suit of the burst on a filled foundation: 0 for the suit of the run's king.
    int burstSuit;
    // Ends every stored-settings key, so the members are stored side by side.
    const char* keySuffix;
};

namespace spider {

inline constexpr int kSpades = 1;
inline constexpr int kClubs = 2;
inline constexpr int kDiamonds = 3;
inline constexpr int kHearts = 4;

inline constexpr SpiderVariant kOneSuit{
    "SolitaireScene2",
    {kHearts, kHearts, kHearts, kHearts, kHearts, kHearts, kHearts, kHearts},
    true,
    false,
    kHearts,
    "_spider"};

inline constexpr SpiderVariant kTwoSuits{
    "SolitaireScene3",
    {kHearts, kSpades, kHearts, kSpades, kHearts, kSpades, kHearts, kSpades},
    false,
    true,
    0,
    "_spider3"};

inline constexpr SpiderVariant kFourSuits{
    "SolitaireScene4",
    {kHearts, kDiamonds, kClubs, kSpades, kHearts, kDiamonds, kClubs, kSpades},
    false,
    true,
    0,
    "_spider4"};

}  // namespace spider
