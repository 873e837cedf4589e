/*
 * Replaces the running screen with a newly built one of the same kind when the frame changes. The
 * scene's name picks the replacement: the main menu, the statistics screen or the game that
 * gameWithScene finds. The checks all come before the first change.
 */
#include "hosts/desktop/Relayout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/PXBaseScene.h"
#include "app/SceneSwitch.h"
#include "collection/Games.h"
#include "collection/StatisticsScene.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "table/KVGameScene.h"

bool relayoutRunningScene(engine::Size frame) {
    auto& director = engine::Director::getInstance();
    auto* scene = dynamic_cast<PXBaseScene*>(director.getRunningScene());
    engine::View* view = director.getOpenGLView();
    if (!scene || !view || frame.width <= 0 || frame.height <= 0) return false;
    const std::string name = scene->getSceneName();
    const GameInfo* game = gameWithScene(name);
    const bool statistics = name == "StatisticsScene";
    if (name != "MainMenu" && !statistics && game == nullptr) return false;

    scene->didEnterBackground();  // a game stores itself; the menu has nothing to keep
    // Set before the new scene is made, because a scene lays itself out as it is built.
    view->setFrameSize(frame);
    if (statistics) return switchToScene(makeStatisticsScene());
    return game == nullptr ? switchToMainMenu() : switchToScene(game->make());
}
