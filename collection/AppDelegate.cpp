#include "collection/AppDelegate.h"

#include <memory>

#include "app/Common.h"
#include "app/DesignSize.h"
#include "app/PXBaseScene.h"
#include "app/Preferences.h"
#include "app/SceneSwitch.h"
#include "collection/MainMenu.h"
#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "platform/KVSDKAdmob.h"
#include "platform/KVSDKReview.h"

AppDelegate::~AppDelegate() {
    // Common outlives us; it must not call back into an application that is gone.
    Common& common = Common::getInstance();
    if (common.getApplication() == this) common.setApplication(nullptr, nullptr);
}

void AppDelegate::initGLContextAttrs() { mGLContextAttrs = GLContextAttrs{8, 8, 8, 8, 24, 8}; }

bool AppDelegate::applicationDidFinishLaunching() {
    KVSDKAdmob::getInstance().initPlugin();
    KVSDKReview::getInstance().initPlugin();

    auto& director = engine::Director::getInstance();
    if (director.getOpenGLView() == nullptr) {
        // 720 x 1480 / 1.75: the phone's shape where the platform made no view of its own.
        auto view = std::make_unique<engine::View>("Lumorra", engine::Size(411.42856f, 845.7143f));
        director.setOpenGLView(std::move(view));
        director.getOpenGLView()->setFrameSize(engine::Size(411.42856f, 845.7143f));
    }
    director.setDisplayStats(false);
    director.setDesignSize(kDesignSize);
    director.setAnimationInterval(1.0 / 60.0);
    director.setKeepScreenOn(true);

    // The player's sound choice from the Settings screen (or the desktop's M key).
    Preferences::getInstance().applyStoredSound();
    Common::getInstance().setApplication(this, this);
    setMainMenuFactory([] { return std::unique_ptr<PXBaseScene>(new MainMenu()); });

    auto menu = std::make_unique<MainMenu>();
    if (!menu->init()) {
        engine::log("AppDelegate: the main menu failed to build");
        return false;
    }
    mBaseScene = menu.get();
    director.runWithScene(std::move(menu));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = engine::Director::getInstance();
    // Save first: once the loop stops, nothing of the scene runs until the foreground.
    if (mBaseScene != nullptr) mBaseScene->didEnterBackground();
    director.stopAnimation();
    director.getAudio().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = engine::Director::getInstance();
    director.startAnimation();
    director.getAudio().resumeBackgroundMusic();
    if (mBaseScene != nullptr) mBaseScene->willEnterForeground();
}
