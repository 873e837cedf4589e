#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "table/CardRules.h"

namespace solver {

// A column held inline, bottom card first: cards are CardRules indices (1..52), `down`
// of them face down at the bottom. Small and copyable, since the search copies positions.
template <int Capacity>
struct Pile {
    std::array<std::uint8_t, Capacity> cards{};
    std::uint8_t size = 0;
    std::uint8_t down = 0;

    bool empty() const { return size == 0; }
    int top() const { return size ? cards[size - 1] : CardRules::kNoCard; }
    int at(int i) const { return cards[i]; }
    bool full() const { return size >= Capacity; }
    void push(int card) { cards[size++] = static_cast<std::uint8_t>(card); }
    int pop() {
        const int card = cards[--size];
        if (down > size) down = size;
        return card;
    }
    // Turns the new top card up, as the games do when the cards above it leave.
    bool turnTop() {
        if (size > 0 && down == size) {
            --down;
            return true;
        }
        return false;
    }
    int faceUpCount() const { return size - down; }
    // The length of the movable run on top under `rule`, through the games' own predicate.
    int runLength(CardRules::Joining rule) const {
        int up[Capacity];
        const int n = faceUpCount();
        for (int i = 0; i < n; ++i) up[i] = cards[down + i];
        return static_cast<int>(CardRules::movableRunLength(
            std::span<const int>(up, static_cast<std::size_t>(n)), rule));
    }
    // Slots above the top are stale after a pop, so only the cards themselves compare.
    bool operator==(const Pile& o) const {
        return size == o.size && down == o.down &&
               std::equal(cards.begin(), cards.begin() + size, o.cards.begin());
    }
};

// FNV-1a style mixing for the positions' keys.
inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0x100000001b3ULL;
}

// A pile's key: its cards packed eight to a word, so that a column costs a few mixes
// rather than one a card.
template <int Capacity>
std::uint64_t pileKey(const Pile<Capacity>& pile) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ (std::uint64_t{pile.down} << 8 | pile.size);
    std::uint64_t word = 0;
    int shift = 0;
    for (int i = 0; i < pile.size; ++i) {
        word |= std::uint64_t{pile.cards[i]} << shift;
        shift += 8;
        if (shift == 64) {
            h = mix(h, word);
            word = 0;
            shift = 0;
        }
    }
    if (shift) h = mix(h, word);
    return mix(h, pile.size);
}

}  // namespace solver
