#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace solver {

// The transposition table: the 64-bit keys of the positions a search has seen, in one flat
// open-addressed array (8 bytes a slot, at most half full), so that a search's memory is
// its keys and nothing else. It grows by doubling, and moves the old keys over a few at a
// time with each insert, so that no single insert (no slice of a search run beside play)
// pays for copying the whole table.
class KeySet {
    // Slots from calloc: a large table comes as fresh zero pages, so making it costs nothing
    // until its slots are written, and no slice pays for clearing it.
    struct Table {
        std::uint64_t* slots = nullptr;
        std::size_t count = 0;
        Table() = default;
        explicit Table(std::size_t n)
            : slots(static_cast<std::uint64_t*>(std::calloc(n, sizeof(std::uint64_t)))), count(n) {
            if (!slots) throw std::bad_alloc();
        }
        Table(Table&& o) noexcept
            : slots(std::exchange(o.slots, nullptr)), count(std::exchange(o.count, 0)) {}
        Table& operator=(Table&& o) noexcept {
            std::swap(slots, o.slots);
            std::swap(count, o.count);
            return *this;
        }
        ~Table() { std::free(slots); }
        bool empty() const { return count == 0; }
        std::size_t size() const { return count; }
        std::uint64_t& operator[](std::size_t i) { return slots[i]; }
        std::uint64_t operator[](std::size_t i) const { return slots[i]; }
    };

public:
    KeySet() = default;
    KeySet(KeySet&&) noexcept = default;
    KeySet& operator=(KeySet&&) noexcept = default;

    // True when `key` was not there yet.
    bool insert(std::uint64_t key) {
        if (key == 0) key = 1;  // 0 marks an empty slot
        if (!mOld.empty()) migrate(kMovesPerInsert);
        if (contains(mOld, key)) return false;
        if ((mCount + 1) * 2 > mSlots.size()) grow();
        if (!place(mSlots, key)) return false;
        ++mCount;
        return true;
    }
    std::size_t size() const { return mCount; }
    std::size_t bytes() const { return (mSlots.size() + mOld.size()) * sizeof(std::uint64_t); }
    void clear() {
        mSlots = Table();
        mOld = Table();
        mCount = 0;
        mMoved = 0;
    }

private:
    // Old slots moved over per insert: with the table at most half full when it doubles,
    // the move is done long before the new table is half full.
    static constexpr std::size_t kMovesPerInsert = 8;

    static std::size_t slot(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    static bool contains(const Table& table, std::uint64_t key) {
        if (table.empty()) return false;
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = slot(key) & mask;; i = (i + 1) & mask) {
            if (table[i] == key) return true;
            if (table[i] == 0) return false;
        }
    }
    // False when the key was there already.
    static bool place(Table& table, std::uint64_t key) {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = slot(key) & mask;; i = (i + 1) & mask) {
            if (table[i] == key) return false;
            if (table[i] == 0) {
                table[i] = key;
                return true;
            }
        }
    }
    void grow() {
        if (!mOld.empty()) migrate(mOld.size());  // a second doubling: finish the first
        mOld = std::move(mSlots);
        mSlots = Table(mOld.empty() ? std::size_t{1} << 12 : mOld.size() * 2);
        mMoved = 0;
    }
    void migrate(std::size_t moves) {
        // Keys stay findable in the old table until it is dropped: a moved key is in both.
        for (; moves > 0 && mMoved < mOld.size(); --moves, ++mMoved)
            if (mOld[mMoved]) place(mSlots, mOld[mMoved]);
        if (mMoved == mOld.size()) mOld = Table();
    }

    Table mSlots;
    Table mOld;              // the table before the last doubling, while moving
    std::size_t mMoved = 0;  // old slots moved so far
    std::size_t mCount = 0;
};

}  // namespace solver
