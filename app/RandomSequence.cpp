#include "app/RandomSequence.h"

void RandomSequence::seed(std::uint32_t seed) {
    if (seed == 0) seed = 1;
    mState[0] = seed;
    // state[i] = 16807 * state[i-1] mod (2^31 - 1), by Schrage's method so nothing overflows.
    // The seed enters as a signed 32-bit word: seeds from 2^31 up start from a negative one.
    std::int64_t word = static_cast<std::int32_t>(seed);
    for (int i = 1; i < kDegree; ++i) {
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        mState[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(word);
    }
    mFront = kSeparation;
    mRear = 0;
    for (int i = 0; i < 10 * kDegree; ++i) next();
}

std::int32_t RandomSequence::next() {
    std::uint32_t& front = mState[static_cast<std::size_t>(mFront)];
    front += mState[static_cast<std::size_t>(mRear)];
    const auto value = static_cast<std::int32_t>(front >> 1);
    mFront = (mFront + 1) % kDegree;
    mRear = (mRear + 1) % kDegree;
    return value;
}
