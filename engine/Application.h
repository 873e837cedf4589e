#pragma once

namespace engine {

// The game's application object derives from this; the host calls the hooks.
class Application {
public:
    virtual ~Application() = default;
    // Asked before the view is created.
    virtual void initGLContextAttrs() {}
    // Returns false when the game could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
