#include "collection/AppDelegate.h"

#include <memory>
#include <string>

#include "app/Common.h"
#include "app/DesignSize.h"
#include "app/PXBaseScene.h"
#include "app/Preferences.h"
#include "app/SceneSwitch.h"
#include "collection/MainMenu.h"
#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "platform/KVSDKAdmob.h"
#include "platform/KVSDKReview.h"

namespace {

// What the player is told when the host found the saved games unreadable (damaged, or a
// file of another program) and kept that copy aside, starting afresh.
constexpr const char* kStoreSetAsideMessage = "Your saved games could not be read; a copy was kept";

}  // namespace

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
    // Said once: the store is opened once, and the copy's new name keeps the next start quiet.
    const std::string setAside = director.getSettings().setAsideAtOpen();
    if (!setAside.empty()) {
        engine::log("AppDelegate: the saved games were set aside as %s: \"%s\"", setAside.c_str(),
                    kStoreSetAsideMessage);
        mBaseScene->showMessage(kStoreSetAsideMessage);
    }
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
