#pragma once

#include <string>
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
    static int textToInt(const std::string& text);
};

using KVUndoGroup = std::vector<KVUndo>;
using KVUndoStack = std::vector<KVUndoGroup>;

std::string saveUndoStack(const KVUndoStack& stack);
// Empty text gives an empty stack.
KVUndoStack loadUndoStack(const std::string& text, const std::vector<KVCard*>& cards);
