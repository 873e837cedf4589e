#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Cards.h"

namespace assetgen {

// All 52 faces, the back and the pile marker tiled at `scale` on the table felt, followed by
// columns fanned the way Spider shows them (card scale 0.65, 35 units per face-up card and
// 17.5 per face-down card), all of it magnified by `scale`. For looking, not for the game.
bool writeContactSheet(const std::string& path, double scale, FaceStyle style = {});
// Only the listed pictures (1..52 faces, 0 the back, 53 the pile marker) in one row, at
// `scale`: for a close look at a few cards. The faces are drawn in `style`.
bool writeCardStrip(const std::string& path, double scale, const std::vector<int>& indices,
                    FaceStyle style = {});

// The other pictures on the felt: banner, panel stretched like buttons and a toast, firework
// flash, star, suit particles and the mascot's atlas.
bool writeGallery(const std::string& path);

}  // namespace assetgen
