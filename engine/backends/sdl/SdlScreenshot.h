#pragma once

#include <memory>
#include <string>

#include "engine/Backends.h"
#include "engine/Math.h"

namespace engine {

class DrawList;

// Draws `list` in software onto a width x height picture and writes it as a PNG. Needs no
// display. False with `error` set when the picture cannot be made or written.
bool saveScreenshot(const DrawList& list, Size designSize, int width, int height,
                    const std::string& pngPath, std::string& error);

// A renderer drawing in software into a width x height picture of its own, as the window
// would (for benchmarks and tools that need no display). nullptr when SDL refuses.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

}  // namespace engine
