#pragma once

#include <string>
#include <vector>

class KVGameScene;

// Checks a game table the way a careful player would: every card the piles name is a card
// whose pile state and column say that very pile, and no card lies in two piles or in none
// it does not claim. Reads the piles through the scene's dump (their saved-game texts) and
// the cards through mVec52Cards, so it holds whatever the games keep inside.
struct TableCheck {
    struct Options {
        // Every card of the deck lies in a pile (true after a deal and in play; a damaged
        // saved game may leave cards off the table).
        bool wholeDeck = false;
        // The order a game played by its rules keeps: in a column, no face-down card lies
        // on a face-up one; a foundation holds one suit in sequence; the waste or free
        // cells hold no more cards than they have slots, each card's column its slot.
        bool playedOrder = false;
    };

    // One line per fault found; empty for a sound table. A scene that is no game gives none.
    static std::vector<std::string> violations(const KVGameScene& scene, Options options);
    static std::vector<std::string> violations(const KVGameScene& scene) {
        return violations(scene, Options{});
    }
};
