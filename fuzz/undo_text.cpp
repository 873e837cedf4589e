// The undo stack's text form read from fuzzed text: the reading keeps within its bounds and,
// inside them, keeps the text's shape (a group per "#" piece, a record per "," piece), and
// what it read saves to a text that reads back to the very same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"
#include "table/KVUndo.h"

namespace {

// Reads the input as undo text with loadUndoStack, against a deck of 52 cards, and checks the
// result in turn: its bounds, its shape, its cards, and last a save and reload. The deck is built
// at the first input and kept for later ones, so both loads are given the same KVCard pointers and
// same can compare cards by address. A failed check prints the text and aborts through fail.
struct Deck {
    Deck() {
        host = std::make_unique<HeadlessHost>(HeadlessHost::Options{});
        auto scene = engine::Scene::create();
        // Taken before the move below, after which scene no longer gives access to the object.
        engine::Scene* raw = scene.get();
        host->runScene(std::move(scene));
        for (int index = 1; index <= 52; ++index) {
            auto card = KVCard::create();
            card->setIndexHidden(index);
            cards.push_back(raw->addChild(std::move(card)));
        }
    }
    std::unique_ptr<HeadlessHost> host;
    // Borrowed pointers to the scene's children, in index order: cards[0] has index 1 and
    // cards[51] has index 52.
    std::vector<KVCard*> cards;
};

size_t count(const std::string& text, char c) {
    size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "undo text: %s\n  text: %s\n", what, text.c_str());
    std::abort();
}

bool same(const KVUndoStack& a, const KVUndoStack& b) {
    if (a.size() != b.size()) return false;
    for (size_t g = 0; g < a.size(); ++g) {
        if (a[g].size() != b[g].size()) return false;
        for (size_t r = 0; r < a[g].size(); ++r) {
            const KVUndo &x = a[g][r], &y = b[g][r];
            if (x.card != y.card || x.fromState != y.fromState || x.toState != y.toState ||
                x.fromCol != y.fromCol || x.toCol != y.toCol) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Deck deck;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KVUndoStack stack = loadUndoStack(text, deck.cards);

    // Settled apart because the piece counts below add one to the separators, which would expect
    // one group here instead of none.
    if (text.empty()) {
        if (!stack.empty()) fail("an empty text gave groups", text);
        return 0;
    }
    size_t records = 0;
    for (const KVUndoGroup& group : stack) {
        if (group.size() > kMaxUndoGroupRecords) fail("a group beyond its bound", text);
        records += group.size();
    }
    if (stack.size() > kMaxUndoGroups || records > kMaxUndoRecords) fail("beyond the bounds", text);
    // Within the bounds the reading keeps the text's shape.
    bool bounded = count(text, '#') + 1 <= kMaxUndoGroups &&
                   count(text, ',') + count(text, '#') + 1 <= kMaxUndoRecords;
    // Records in the piece being scanned: a '#' starts again at 1 and a ',' adds one, so "a,b#c"
    // goes up to 2 and back to 1. One piece over the group bound is enough to drop the shape
    // checks.
    size_t inGroup = 1;
    for (char c : text) {
        inGroup = c == '#' ? 1 : inGroup + (c == ',');
        if (inGroup > kMaxUndoGroupRecords) bounded = false;
    }
    if (bounded && stack.size() != count(text, '#') + 1) fail("not one group per '#' piece", text);
    // Both separators start a new record, so "a,b#c" must give 1 + 1 + 1 = 3 records in 2 groups.
    if (bounded && records != count(text, ',') + count(text, '#') + 1) {
        fail("not one record per piece", text);
    }
    for (const KVUndoGroup& group : stack) {
        for (const KVUndo& record : group) {
            // A record may have no card; only a card that is present has its index checked.
            if (record.card && (record.card->getIndex() < 1 || record.card->getIndex() > 52)) {
                fail("a record names a card that is not in the deck", text);
            }
        }
    }

    const std::string saved = saveUndoStack(stack);
    const KVUndoStack again = loadUndoStack(saved, deck.cards);
    if (!same(stack, again)) fail("saving and reading back changed the records", text);
    // Compared with the first save and not with the input, which may spell the same records in
    // another way.
    if (saveUndoStack(again) != saved) fail("the saved text is not stable", text);
    return 0;
}
