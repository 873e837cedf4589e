#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// The transposition table: the 64-bit keys of the positions a search has seen, in one flat
// open-addressed array (8 bytes a slot, at most half full), so that a search's memory is
// its keys and nothing else.
class KeySet {
public:
    // True when `key` was not there yet.
    bool insert(std::uint64_t key) {
        if (key == 0) key = 1;  // 0 marks an empty slot
        if ((mCount + 1) * 2 > mSlots.size()) grow();
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = slot(key) & mask;; i = (i + 1) & mask) {
            if (mSlots[i] == key) return false;
            if (mSlots[i] == 0) {
                mSlots[i] = key;
                ++mCount;
                return true;
            }
        }
    }
    std::size_t size() const { return mCount; }
    std::size_t bytes() const { return mSlots.capacity() * sizeof(std::uint64_t); }
    void clear() {
        std::vector<std::uint64_t>().swap(mSlots);
        mCount = 0;
    }

private:
    static std::size_t slot(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    void grow() {
        std::vector<std::uint64_t> old;
        old.swap(mSlots);
        mSlots.assign(old.empty() ? std::size_t{1} << 12 : old.size() * 2, 0);
        mCount = 0;
        for (std::uint64_t key : old)
            if (key) insert(key);
    }
    std::vector<std::uint64_t> mSlots;
    std::size_t mCount = 0;
};

}  // namespace solver
