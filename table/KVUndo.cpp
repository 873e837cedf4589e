/*
 * Turns undo records and whole stacks into saved text and back. A record is stored with its card's
 * index, and reading looks that index up in the list the caller passes, so loaded records point
 * into that list and own nothing. Saving runs from the oldest group to the newest. Loading picks
 * groups from the end of the text, so the bounds cut off the oldest ones, and then builds the
 * stack in its written order.
 */
#include "table/KVUndo.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/Strings.h"
#include "table/KVCard.h"

int KVUndo::textToInt(std::string_view text) {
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
        // One above INT_MAX is let through so that "-2147483648" keeps its last digit and becomes
        // INT_MIN. Stopping beyond it also keeps the next multiplication by ten far inside long
        // long.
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
    // save writes -1 for a record without a card; an index that no card in the list has gives null
    // too.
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

namespace {

// One record's text as KVUndo::load reads it: five ":" parts, else the record stays empty.
KVUndo readRecord(std::string_view text, const std::vector<KVCard*>& cards) {
    KVUndo record;
    if (std::count(text.begin(), text.end(), ':') != 4) return record;
    int parts[5];
    for (int& part : parts) {
        // The last part has no colon after it, so both positions are held to the text's size: for
        // a remaining "3", colon becomes 1, "3" is read, and one character rather than two is
        // removed.
        const size_t colon = std::min(text.find(':'), text.size());
        part = KVUndo::textToInt(text.substr(0, colon));
        text.remove_prefix(std::min(colon + 1, text.size()));
    }
    record.card = parts[0] == -1 ? nullptr : KVUndo::findCardByIndex(cards, parts[0]);
    record.fromState = parts[1];
    record.toState = parts[2];
    record.fromCol = parts[3];
    record.toCol = parts[4];
    return record;
}

}  // namespace

KVUndoStack loadUndoStack(const std::string& text, const std::vector<KVCard*>& cards) {
    KVUndoStack stack;
    // Without this, the loops below would turn an empty text into one group holding one blank
    // record.
    if (text.empty()) return stack;
    // The groups to read, newest first: walked back from the end until a bound is reached,
    // so a text of any length costs one pass over it and no more than the bounds' reading.
    std::vector<std::string_view> groups;
    const std::string_view all(text);
    size_t end = all.size(), records = 0;
    for (;;) {
        // When the text starts with "#", end reaches 0 and end - 1 would wrap around; the piece
        // before that "#" is then an empty group.
        const size_t hash = end == 0 ? std::string_view::npos : all.rfind('#', end - 1);
        const size_t begin = hash == std::string_view::npos ? 0 : hash + 1;
        const std::string_view group = all.substr(begin, end - begin);
        const size_t count =
            std::min(size_t(std::count(group.begin(), group.end(), ',')) + 1, kMaxUndoGroupRecords);
        // A group that would pass the record bound is left out whole, and so is everything older.
        // With full groups of 104, 480 make 49920 records and the next would make 50024, so
        // reading stops there.
        if (groups.size() == kMaxUndoGroups || records + count > kMaxUndoRecords) break;
        groups.push_back(group);
        records += count;
        if (hash == std::string_view::npos) break;
        end = hash;
    }
    stack.reserve(groups.size());
    // The groups were collected newest first, so walking them in reverse puts the newest last
    // again.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        KVUndoGroup group;
        std::string_view rest = *g;
        while (group.size() < kMaxUndoGroupRecords) {
            const size_t comma = std::min(rest.find(','), rest.size());
            group.push_back(readRecord(rest.substr(0, comma), cards));
            if (comma == rest.size()) break;
            rest.remove_prefix(comma + 1);
        }
        stack.push_back(std::move(group));
    }
    return stack;
}
