#pragma once

#include <string>

namespace assetgen {

// All 52 faces, the back and the pile marker tiled at `scale` on the table felt, followed by
// columns fanned the way Spider shows them (card scale 0.65, 35 units per face-up card and
// 17.5 per face-down card), all of it magnified by `scale`. For looking, not for the game.
bool writeContactSheet(const std::string& path, double scale);

}  // namespace assetgen
