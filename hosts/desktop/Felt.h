#pragma once

#include <string>

#include "engine/Backends.h"

// The felt around the frame in a window of another shape: the table's own background
// picture averaged into blocks, so that, carried on from the frame's edge, it continues the
// table's felt (its colour and its darkening towards the rim) without a seam or the
// picture's fine grain drawn out into streaks. Empty when the picture cannot be read.
engine::Renderer::Surround feltAround(const std::string& backgroundPng, int block = 8);
