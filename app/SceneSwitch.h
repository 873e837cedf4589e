#pragma once

#include <functional>
#include <memory>

class PXBaseScene;

// The one way the game changes scenes: build the new scene, hand it to the engine to replace
// the running one at once, register it as current. A scene that fails to build is dropped
// and the current scene stays. Returns whether the switch happened.
bool switchToScene(std::unique_ptr<PXBaseScene> scene);

// Switches to a freshly built main menu. The menu installs its factory at launch, so the
// game folders never include it (the menu includes them).
bool switchToMainMenu();
void setMainMenuFactory(std::function<std::unique_ptr<PXBaseScene>()> factory);
