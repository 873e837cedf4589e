#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

class DrawList;

// Draws `list` in software onto a width x height picture and writes it as a PNG. Needs no
// display. False with `error` set when the picture cannot be made or written.
bool saveScreenshot(const DrawList& list, Size designSize, int width, int height,
                    const std::string& pngPath, std::string& error);

}  // namespace engine
