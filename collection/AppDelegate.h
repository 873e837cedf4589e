#pragma once

#include "app/BaseSceneHolder.h"
#include "engine/Application.h"

// The application object: starts the game, and passes the background and foreground events
// on to the scene that is showing.
class AppDelegate : public engine::Application, public BaseSceneHolder {
public:
    // What the drawing surface is asked for before the view exists.
    struct GLContextAttrs {
        int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
    };

    AppDelegate() = default;
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The scene that is showing (owned by the engine); only a registration.
    void setBaseScene(PXBaseScene* scene) override { mBaseScene = scene; }
    PXBaseScene* getBaseScene() const { return mBaseScene; }
    const GLContextAttrs& getGLContextAttrs() const { return mGLContextAttrs; }

private:
    PXBaseScene* mBaseScene = nullptr;
    GLContextAttrs mGLContextAttrs{};
};
