#pragma once

// A game's table as its saved-game texts show it: how many piles of each kind it has. The
// registry of the games holds one for every mode; the table check reads it.
struct TableShape {
    int goals = 0;          // foundations, "Goals"
    int stockPiles = 0;     // "ViewHiden": piles joined by "#" (Spider) ...
    bool stockRow = false;  // ... each a row of its own, its cards' column the pile's number
    int wasteSlots = 0;     // "ViewShow": the waste or the free cells; a card's column is its slot
    int columns = 0;        // "7Cols"
    bool spiderGoals = false;  // a foundation holds a complete run, king to ace
};
