#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "solver/FreeCell.h"
#include "solver/Klondike.h"
#include "solver/Spider.h"

namespace solver {

// The rule sets the solver knows: the five games as this product plays them, and the
// textbook rules of Klondike and FreeCell that published figures are for.
enum class Rules {
    Klondike,
    Spider1,
    Spider2,
    Spider4,
    FreeCell,
    FreeCellTextbook,
    KlondikeTextbook
};

// A table as a game scene sees it, in card indices (CardRules: 1..52): what a scene fills
// from its live piles to ask the solver about its game.
struct TableCards {
    struct Column {
        std::vector<int> cards;  // bottom card first
        int faceDown = 0;        // how many of them, from the bottom, lie face down
    };
    std::vector<Column> columns;                // Klondike 7, Spider 10, FreeCell 8
    std::vector<int> stock;                     // Klondike: the next card turned first
    std::vector<int> waste;                     // Klondike: oldest first (at most three)
    std::vector<std::vector<int>> stockPiles;   // Spider: the piles of ten, the first dealt last
    std::vector<int> cells;                     // FreeCell: the free-cell cards (at most four)
    std::vector<std::vector<int>> foundations;  // each from the ace up
};

// A position of one of the three games' searches.
using Position = std::variant<KlondikePosition, SpiderPosition, FreeCellPosition>;

// The position `table` stands for under `rules`, or nothing with `error` saying why: a card
// that is not a card, a card twice or missing, a pile longer than the game allows, a
// foundation that is not one suit from the ace up, the wrong number of piles.
std::optional<Position> toPosition(Rules rules, const TableCards& table, std::string& error);

// Whether `position` holds the cards of the rules once each (Spider: its 104 cards in its
// suits) in piles the game allows; `error` says what is wrong.
bool wellFormed(Rules rules, const Position& position, std::string& error);

const char* rulesName(Rules rules);
int spiderSuits(Rules rules);

}  // namespace solver
