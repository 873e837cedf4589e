#pragma once

#include <string>

namespace engine {
class Application;
}

// Runs the game in the page's canvas on the browser's animation frames.
//
// The canvas's drawing buffer is its CSS size times the device pixel ratio; one finger (or
// the left mouse button) is the game's touch. Frames are stepped and drawn only while the
// picture may change: otherwise the loop pauses until input or the next timer. The page going
// hidden (visibilitychange, pagehide) is the application going to the background: the scene
// saves, the store flushes, the loop stops and sound pauses; visible again is the foreground.
class WebHost {
public:
    struct Status {
        long framesRun = 0;
        long framesDrawn = 0;
        long framesPresented = 0;  // frames that changed the big canvas's pixels
        long layerDraws = 0;       // small canvases drawn (decorations, dragged cards)
        long layersShown = 0;      // small canvases showing now
        long relayouts = 0;        // screens laid out again for a new shape
        bool ended = false;        // "Exit": the page shows its own closing screen
        bool paused = false;
        bool inBackground = false;
        int frameWidth = 0;
        int frameHeight = 0;
        double pixelRatio = 1;
        bool lastFlushOk = true;
    };

    // The engine's services (store, assets, decoders, audio) are installed. Returns false
    // (after showing why on the page) when the game cannot start; otherwise the loop runs
    // on after main() returns.
    static bool start(engine::Application& app);
    static Status status();
    // Sends the application to the background and back, as the page's visibility does.
    static void goToBackground();
    static void returnToForeground();
};
