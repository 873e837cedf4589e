#pragma once

class PXBaseScene;

// What Common needs of the application object: somewhere to register the scene that is
// showing. Kept apart from AppDelegate so the shell library never depends on the menu
// library, where the application object is built.
class BaseSceneHolder {
public:
    virtual ~BaseSceneHolder() = default;
    virtual void setBaseScene(PXBaseScene* scene) = 0;
};
