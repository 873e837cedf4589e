#include "hosts/desktop/Relayout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/PXBaseScene.h"
#include "app/SceneSwitch.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "freecell/SolitaireScene5.h"
#include "klondike/SolitaireScene.h"
#include "spider/SolitaireScene2.h"
#include "spider/SolitaireScene3.h"
#include "spider/SolitaireScene4.h"

namespace {

template <class Scene>
std::unique_ptr<PXBaseScene> make() {
    return std::make_unique<Scene>();
}

// The game screens by the name they report.
const std::map<std::string, std::unique_ptr<PXBaseScene> (*)()>& gameScreens() {
    static const std::map<std::string, std::unique_ptr<PXBaseScene> (*)()> screens = {
        {"SolitaireScene", make<SolitaireScene>},   {"SolitaireScene2", make<SolitaireScene2>},
        {"SolitaireScene3", make<SolitaireScene3>}, {"SolitaireScene4", make<SolitaireScene4>},
        {"SolitaireScene5", make<SolitaireScene5>},
    };
    return screens;
}

}  // namespace

bool relayoutRunningScene(engine::Size frame) {
    auto& director = engine::Director::getInstance();
    auto* scene = dynamic_cast<PXBaseScene*>(director.getRunningScene());
    engine::View* view = director.getOpenGLView();
    if (!scene || !view || frame.width <= 0 || frame.height <= 0) return false;
    const std::string name = scene->getSceneName();
    const auto game = gameScreens().find(name);
    if (name != "MainMenu" && game == gameScreens().end()) return false;

    scene->didEnterBackground();  // a game stores itself; the menu has nothing to keep
    view->setFrameSize(frame);
    return game == gameScreens().end() ? switchToMainMenu() : switchToScene(game->second());
}
