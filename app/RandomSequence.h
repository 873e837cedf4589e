#pragma once

#include <array>
#include <cstdint>

// The game's pseudo-random numbers, defined here rather than by the C library, so that a
// seed deals the same cards in every build (the desktop program, the browser's WebAssembly).
//
// The algorithm is the additive feedback generator long used by C libraries for random():
// 34 words from the seed by the Park-Miller step, then r[i] = r[i-31] + r[i-3] (mod 2^32),
// the first 310 outputs discarded, each output the top 31 bits of a word. Its values lie in
// 0 .. 2^31-1, and after seed(s) they equal what glibc's rand() gives after srand(s), so
// sessions and saved deals made before this class existed keep their cards.
class RandomSequence {
public:
    static constexpr std::int32_t kMax = 0x7fffffff;

    explicit RandomSequence(std::uint32_t seed = 1) { this->seed(seed); }

    // Restarts the sequence; seed 0 is taken as 1.
    void seed(std::uint32_t seed);
    // The next value, 0 to kMax.
    std::int32_t next();

private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;
    std::array<std::uint32_t, kDegree> mState{};
    int mFront = kSeparation;  // the word that receives the sum
    int mRear = 0;
};
