#pragma once

#include <memory>

#include "engine/Application.h"
#include "engine/Math.h"

struct Options;

// Runs the game in a desktop window until the player closes it or the game ends itself.
//
// The window matches the view the application's launch step made (title = view name, size =
// frame size rounded). Minimising is going to the background, restoring is coming back, and
// closing runs the background sequence first so the game in progress is saved. The mouse is
// the finger. While nothing on screen can change and no input arrives, no frame is drawn and
// the loop sleeps until the next timer or pending wait is due.
class DesktopHost {
public:
    // The engine's services (store, assets, seed) are already installed. Returns the exit
    // status.
    static int run(engine::Application& app, const Options& options);
};
