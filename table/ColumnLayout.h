#pragma once

#include <vector>

// Where the cards of a column rest, top to bottom of the screen. A column fans its cards
// downwards from its first card; a long one would run under the button row and off the
// screen, so its gaps shrink (face-down and face-up gaps in the same proportion) until its
// last card ends above the buttons, but a face-up gap never below what keeps a card's corner
// index readable. When the column shortens, the gaps grow back.
struct ColumnFan {
    float topY = 0;         // the first card's centre
    float faceDownGap = 0;  // below a face-down card
    float faceUpGap = 0;    // between two face-up cards
    float readableGap = 0;  // the smallest face-up gap that still shows the corner index
};

namespace ColumnLayout {

// The height of a card picture's corner index (rank over the top of the suit) at scale 1:
// the part of a face-up card that must stay in sight for it to be read.
inline constexpr float kReadableIndexHeight = 30;

// The gap after card i - 1 in its natural, unsqueezed layout: the face-up gap between two
// face-up cards, the face-down gap otherwise.
float naturalGap(const ColumnFan& fan, bool lowerFaceUp, bool upperFaceUp);

// The centre y of each card (first card first) for a column whose cards rest at `placedY`
// and show their faces as `faceUp` says; `lowestY` is the lowest a centre may go.
// A column that fits as placed, with no gap tighter than its natural one, stays as placed.
// Otherwise the natural layout from fan.topY, and when that reaches below `lowestY`, the
// natural gaps scaled down by one factor so that the last card rests at `lowestY` (never
// with face-up gaps below fan.readableGap).
std::vector<float> fit(const std::vector<float>& placedY, const std::vector<bool>& faceUp,
                       const ColumnFan& fan, float lowestY);

}  // namespace ColumnLayout
