#include "table/KVUndo.h"

#include <cctype>
#include <climits>

#include "engine/Strings.h"
#include "table/KVCard.h"

int KVUndo::textToInt(const std::string& text) {
    // Leading sign and digits only, so "12abc" reads 12 and "abc" reads 0; values beyond the
    // int range saturate instead of overflowing.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > (long long)INT_MAX + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

std::string KVUndo::save() const {
    std::string text = card ? std::to_string(card->getIndex()) : "-1";
    for (int part : {fromState, toState, fromCol, toCol}) {
        text += ':';
        text += std::to_string(part);
    }
    return text;
}

void KVUndo::load(const std::string& text, const std::vector<KVCard*>& cards) {
    std::vector<std::string> parts = engine::splitString(text, ":");
    if (parts.size() != 5) return;
    int index = textToInt(parts[0]);
    card = index == -1 ? nullptr : findCardByIndex(cards, index);
    fromState = textToInt(parts[1]);
    toState = textToInt(parts[2]);
    fromCol = textToInt(parts[3]);
    toCol = textToInt(parts[4]);
}

KVCard* KVUndo::findCardByIndex(const std::vector<KVCard*>& cards, int index) {
    for (KVCard* card : cards) {
        if (card && card->getIndex() == index) return card;
    }
    return nullptr;
}

std::string saveUndoStack(const KVUndoStack& stack) {
    std::string text;
    for (size_t g = 0; g < stack.size(); ++g) {
        if (g > 0) text += '#';
        for (size_t r = 0; r < stack[g].size(); ++r) {
            if (r > 0) text += ',';
            text += stack[g][r].save();
        }
    }
    return text;
}

KVUndoStack loadUndoStack(const std::string& text, const std::vector<KVCard*>& cards) {
    KVUndoStack stack;
    if (text.empty()) return stack;
    for (const std::string& groupText : engine::splitString(text, "#")) {
        KVUndoGroup group;
        for (const std::string& recordText : engine::splitString(groupText, ",")) {
            KVUndo record;
            record.load(recordText, cards);
            group.push_back(record);
        }
        stack.push_back(std::move(group));
    }
    return stack;
}
