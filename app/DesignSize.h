#pragma once

#include "engine/Math.h"

// The design area every scene of the game is laid out in, in units; the engine is handed it
// at launch and stretches it over the whole screen.
inline constexpr engine::Size kDesignSize{720, 1280};
