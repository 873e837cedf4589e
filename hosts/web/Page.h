#pragma once

#include <string>

// What the host asks of the page around the canvas (index.html): messages in place of the
// game, a toast, the lifecycle events html5.h has no callbacks for, timing marks for tests.
namespace page {

// Replaces the canvas with a message (the game cannot run: no WebGL, no assets).
void showMessage(const std::string& text);
// The page's closing screen in place of the game ("Exit"), with its "Play again" button.
void showEnded();
// A short note over the game that fades by itself.
void showToast(const std::string& text);
// Makes the page call the exported lumorra_page_hidden() (which the host defines) when it is
// being unloaded or put in the back-forward cache (pagehide), which visibilitychange alone
// does not report in every browser.
void listenForPageHide();
// Records the time of the first frame drawn (performance.now(), for tests and measurements).
void markFirstFrame();
// The canvas's CSS size and the device pixel ratio.
void canvasCssSize(double& width, double& height);
double devicePixelRatio();
// The page's query parameter `name` ("" when absent).
std::string queryParameter(const std::string& name);

}  // namespace page
