#pragma once

#include "engine/Math.h"

// The game lays its screens out once, for the frame they are built in (the table's place,
// the corrections that keep buttons round on stretched screens). When the window takes
// another shape the running screen is built again for it: the game in progress is stored
// as going to the background does, the view takes the new frame, and a fresh screen of the
// same kind reloads the game, as coming back to the foreground does.
//
// Returns false, changing nothing, when the running scene is none of the game's.
bool relayoutRunningScene(engine::Size frame);
