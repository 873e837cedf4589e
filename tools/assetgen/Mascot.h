#pragma once

#include <string>

namespace assetgen {

// The menu's dancing card mascot: its atlas picture, atlas text and skeleton JSON, written
// as <dir>/orvint.png, orvint.atlas and orvint.json. False when a file cannot be written.
bool writeMascot(const std::string& dir);

}  // namespace assetgen
