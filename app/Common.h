#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Singleton.h"

namespace engine {
class Node;
class Animate;
}  // namespace engine
class AppDelegate;
class BaseSceneHolder;
class PXBaseScene;

// Process-wide utilities: the game's random numbers, text splitting for the saved games,
// frame animations and the aspect correction for decorations and buttons.
class Common : public Singleton<Common> {
public:
    // r: the game sequence's next value (RandomSequence, 0 to 2^31-1) * 2^-31 in single
    // precision, 0 <= r < 1. Every random decision draws here.
    static float randomUnit();
    // The game sequence's next raw value, 0 to 2^31-1 (what r is made of).
    static int randomValue();
    // Restarts the game sequence (done once at construction with the launch seed).
    static void seedRandom(unsigned seed);
    // Uniform integer in lo..hi; lo when hi <= lo.
    int KVrandom(int lo, int hi);
    // lo..hi avoiding skipA and skipB, except in `percent` of the draws.
    int KVrandom(int lo, int hi, int skipA, int skipB, int percent);

    // engine::splitString, under the name the games have always called it by.
    static std::vector<std::string> splitString(const std::string& text,
                                                const std::string& separator);
    static std::string cutString(const std::string& text, int n);

    std::unique_ptr<engine::Animate> createAnimationFramCache(const std::string& prefix, int first,
                                                              int last, float delay);
    std::unique_ptr<engine::Animate> createAnimation(const std::string& prefix, int first, int last,
                                                     float delay);

    // Undoes the design area's stretch on one axis of the node's scale, so the node keeps its
    // proportions on every screen shape. Apply once after every uniform scale change.
    void autoScaleNode(engine::Node* node);

    // `sceneHolder` is the same object as `app`, as the shell sees it (the shell never
    // includes the application object's header).
    void setApplication(AppDelegate* app, BaseSceneHolder* sceneHolder);
    AppDelegate* getApplication() const { return mApplication; }
    void setBaseScene(PXBaseScene* scene);

private:
    friend class Singleton<Common>;
    Common();  // seeds the process-wide generator
    AppDelegate* mApplication = nullptr;
    BaseSceneHolder* mSceneHolder = nullptr;  // the same object, as Common uses it
};
