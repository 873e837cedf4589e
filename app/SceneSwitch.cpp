/*
 * Builds a scene, hands it to the engine and registers it as the base scene. Each failure is
 * logged and returns false before the engine is touched, so the current scene stays. The main menu
 * comes from a factory that has to be installed before switchToMainMenu is called.
 */
#include "app/SceneSwitch.h"

#include "app/Common.h"
#include "app/PXBaseScene.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

std::function<std::unique_ptr<PXBaseScene>()>& mainMenuFactory() {
    static std::function<std::unique_ptr<PXBaseScene>()> factory;
    return factory;
}

}  // namespace

bool switchToScene(std::unique_ptr<PXBaseScene> scene) {
    if (!scene) {
        engine::log("switchToScene: no scene to switch to");
        return false;
    }
    if (!scene->init()) {
        // Never hand a half-built scene to the engine: the one showing stays.
        engine::log("switchToScene: %s failed to build", scene->getSceneName().c_str());
        return false;
    }
    // Taken before the move, which leaves the unique_ptr empty; the pointer is needed for the
    // registration below.
    PXBaseScene* raw = scene.get();
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(std::move(scene));
    } else {
        director.replaceScene(std::move(scene));
    }
    Common::getInstance().setBaseScene(raw);
    return true;
}

bool switchToMainMenu() {
    auto& factory = mainMenuFactory();
    if (!factory) {
        engine::log("switchToMainMenu: no main menu installed");
        return false;
    }
    // A factory that returns null is caught by the check in switchToScene.
    return switchToScene(factory());
}

void setMainMenuFactory(std::function<std::unique_ptr<PXBaseScene>()> factory) {
    mainMenuFactory() = std::move(factory);
}
