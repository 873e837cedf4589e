#pragma once

#include <string>

#include "tools/assetgen/Paint.h"

namespace assetgen {

// The menu's dancing card mascot: its atlas picture, atlas text and skeleton JSON, written
// as <dir>/orvint.png, orvint.atlas and orvint.json. False when a file cannot be written.
bool writeMascot(const std::string& dir);
// The atlas picture alone (256 x 256), for the gallery.
Surface drawMascotAtlas();

}  // namespace assetgen
