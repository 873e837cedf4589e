/*
 * Keeps a scene's content size equal to the director's window size, set on construction and again
 * once the base init() succeeds.
 */
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"

namespace engine {

Scene::Scene() { setContentSize(Director::getInstance().getWinSize()); }

std::unique_ptr<Scene> Scene::create() {
    auto scene = std::make_unique<Scene>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

// Adds nothing; scenes with state of their own override it.
void Scene::describe(nlohmann::json&) const {}

}  // namespace engine
