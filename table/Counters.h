#pragma once

#include <algorithm>

// The one place that bounds a game's score, move count and play time. Each stays within
// 0 ... kMax however it got there: a damaged or hand-edited stored value is brought into
// range as it is read, and additions stop at kMax instead of wrapping to a negative number.
// kMax has eight digits, which the labels show in full.
namespace Counters {

inline constexpr int kMax = 99'999'999;

// `value` brought into 0 ... kMax.
constexpr int clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, kMax));
}

// `value` + `step`, held within 0 ... kMax (the sum is formed wide, so it cannot overflow).
constexpr int add(int value, int step) {
    return clamp(static_cast<long long>(value) + static_cast<long long>(step));
}

}  // namespace Counters
