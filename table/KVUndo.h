#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class KVCard;

// One card's change of pile in a player action. A group is one action, the stack all of
// them, newest last. Text form: "index:fromState:toState:fromCol:toCol", records joined by
// "," and groups by "#".
struct KVUndo {
    int fromState = -1;
    int toState = -1;
    int fromCol = -1;
    int toCol = -1;
    KVCard* card = nullptr;

    std::string save() const;
    // Leaves the record unchanged unless the text has exactly five parts.
    void load(const std::string& text, const std::vector<KVCard*>& cards);

    static KVCard* findCardByIndex(const std::vector<KVCard*>& cards, int index);
    // The stored texts' number reading: optional sign, then leading decimal digits; no
    // digits give 0, values beyond the int range saturate.
    static int textToInt(std::string_view text);
};

using KVUndoGroup = std::vector<KVUndo>;
using KVUndoStack = std::vector<KVUndoGroup>;

// The most of a stored stack that is read: far more than any game makes (a long game has a
// few thousand moves, and no move changes more cards than a game has). A stored text beyond
// these is damage; its newest groups are read up to the bounds, each group's records up to
// kMaxUndoGroupRecords, and the rest is left out.
constexpr size_t kMaxUndoGroups = 10000;
constexpr size_t kMaxUndoGroupRecords = 104;
constexpr size_t kMaxUndoRecords = 50000;

std::string saveUndoStack(const KVUndoStack& stack);
// Empty text gives an empty stack. Within the bounds above, one group per "#" piece and
// one record per "," piece of it, each read as KVUndo::load reads it.
KVUndoStack loadUndoStack(const std::string& text, const std::vector<KVCard*>& cards);
