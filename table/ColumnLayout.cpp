#include "table/ColumnLayout.h"

#include <algorithm>

namespace {

// Float noise left by earlier arithmetic on positions; no layout differs by this little.
constexpr float kSlack = 0.01f;

}  // namespace

float ColumnLayout::naturalGap(const ColumnFan& fan, bool lowerFaceUp, bool upperFaceUp) {
    return lowerFaceUp && upperFaceUp ? fan.faceUpGap : fan.faceDownGap;
}

std::vector<float> ColumnLayout::fit(const std::vector<float>& placedY,
                                     const std::vector<bool>& faceUp, const ColumnFan& fan,
                                     float lowestY) {
    const size_t n = std::min(placedY.size(), faceUp.size());
    if (n == 0) return {};
    std::vector<float> gaps(n, 0.0f);
    float span = 0;
    for (size_t i = 1; i < n; ++i) {
        gaps[i] = naturalGap(fan, faceUp[i - 1], faceUp[i]);
        span += gaps[i];
    }

    // Short columns keep the places their moves gave them.
    bool asPlaced = placedY[n - 1] >= lowestY - kSlack;
    for (size_t i = 1; asPlaced && i < n; ++i) {
        asPlaced = placedY[i - 1] - placedY[i] >= gaps[i] - kSlack;
    }
    if (asPlaced) return std::vector<float>(placedY.begin(), placedY.begin() + long(n));

    float scale = 1;
    const float room = fan.topY - lowestY;
    if (span > room && span > 0) {
        scale = std::max(room, 0.0f) / span;
        // Past this the indices could not be read; such a column runs on below instead.
        if (fan.faceUpGap > 0) scale = std::max(scale, fan.readableGap / fan.faceUpGap);
        scale = std::min(scale, 1.0f);
    }
    std::vector<float> out(n);
    out[0] = fan.topY;
    for (size_t i = 1; i < n; ++i) out[i] = out[i - 1] - gaps[i] * scale;
    return out;
}
