#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backends.h"
#include "engine/DrawList.h"
#include "engine/FrameDamage.h"
#include "engine/Math.h"

namespace engine {

class ActionManager;
class Scheduler;
class TouchDispatcher;
class Node;
class Scene;
class View;
class FileUtils;
class TextureCache;
class SpriteFrameCache;
class SettingsStore;

// The process-wide engine: owns the running scene and the services the game reaches
// through getInstance(). Hosts install the backends and drive it: tick() once per frame,
// touch*() for input, drawFrame() to render.
class Director {
public:
    static Director& getInstance();

    // --- scenes -----------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at once. The old scene leaves the tree now (its actions,
    // timers and listeners stop) and is destroyed after the current frame or input event,
    // so a scene may replace itself from its own button callback.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const;
    // Ends the engine: the host closes after the current frame.
    void end();
    bool isEnded() const { return mEnded; }

    // --- frame loop -------------------------------------------------------------------
    void stopAnimation();  // no actions, timers or drawing until startAnimation()
    void startAnimation();
    bool isAnimating() const { return mAnimating; }
    void setAnimationInterval(double seconds) { mInterval = seconds; }
    double getAnimationInterval() const { return mInterval; }
    void setDisplayStats(bool on) { mDisplayStats = on; }
    bool isDisplayStats() const { return mDisplayStats; }
    // Advances timers and actions by dt (when animating), then destroys removed nodes.
    void tick(double dt);
    // Total frame time stepped so far.
    double getTotalTime() const { return mTotalTime; }
    // The host steps a simulated clock (tests, scripted sessions): work that a real host
    // spreads over frames by wall time is then measured in fixed amounts, so that a session
    // runs the same every time.
    void setClockSimulated(bool simulated) { mClockSimulated = simulated; }
    bool isClockSimulated() const { return mClockSimulated; }
    // True when something on screen may change by itself: a running action that is not a
    // pure wait, a self-animating node, a node changed since the last drawFrame().
    bool pictureMayChange() const;
    // True when everything that may change the picture by itself is ambient (decorations):
    // the host may then draw at half rate. Touches and non-ambient actions make it false.
    bool onlyAmbientMotion() const;
    // Seconds until the next timer or pending wait can change anything (infinity if never).
    double timeUntilNextChange() const;

    // --- view -------------------------------------------------------------------------
    void setOpenGLView(std::unique_ptr<View> view);
    View* getOpenGLView() const { return mView.get(); }
    Size getWinSize() const;  // the design size
    // The design area the program lays its scenes out in. The engine knows no size of its
    // own: the program hands it one at start-up; a view without a design area of its own
    // takes it. Kept across reset(), which begins a new session of the same program.
    void setDesignSize(Size design);
    void setKeepScreenOn(bool on) { mKeepScreenOn = on; }
    bool isKeepScreenOn() const { return mKeepScreenOn; }

    // --- drawing ----------------------------------------------------------------------
    // Builds the draw list of the running scene (visible nodes in drawing order).
    void buildDrawList(DrawList& out);
    // buildDrawList, then the renderer draws what changed since the previous frame: the
    // whole frame the first time, after invalidateFrame() and when most of it changed,
    // only the damaged rectangles otherwise, nothing when nothing changed.
    void drawFrame();
    // The next drawFrame() draws the whole frame (the window's picture was lost or resized).
    void invalidateFrame();
    // What the last drawFrame() found changed.
    const FrameDamage& getFrameDamage() const;

    // --- input, in design units -------------------------------------------------------
    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();

    // --- services ---------------------------------------------------------------------
    ActionManager& getActionManager();
    Scheduler& getScheduler();
    TouchDispatcher& getTouchDispatcher();
    FileUtils& getFileUtils();
    TextureCache& getTextureCache();
    SpriteFrameCache& getSpriteFrameCache();
    SettingsStore& getSettings();  // an in-memory store until a host installs one
    AudioPlayer& getAudio();       // a silent player until a host installs one
    ImageDecoder* getImageDecoder() const { return mImageDecoder.get(); }
    FontRasteriser* getFontRasteriser() const { return mFontRasteriser.get(); }
    Renderer* getRenderer() const { return mRenderer.get(); }

    void setSettings(std::unique_ptr<SettingsStore> store);
    void setAudio(std::unique_ptr<AudioPlayer> audio);
    void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
    void setFontRasteriser(std::unique_ptr<FontRasteriser> rasteriser);
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // Seed for the game's random generator: the host's --seed, or the time at launch.
    void setLaunchSeed(std::optional<unsigned> seed) { mLaunchSeed = seed; }
    unsigned getLaunchSeed() const;

    // Drops the scene, every action, timer, listener and cached texture and restores the
    // defaults; hosts and tests call it between sessions.
    void reset();

    // Destroys nodes removed since the last call (called after each frame and event).
    void releaseRemovedNodes();
    void deferRelease(std::unique_ptr<Node> node);

private:
    Director();
    ~Director();
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::unique_ptr<View> mView;
    Size mDesignSize;
    std::unique_ptr<ImageDecoder> mImageDecoder;
    std::unique_ptr<FontRasteriser> mFontRasteriser;
    std::unique_ptr<Renderer> mRenderer;
    std::optional<unsigned> mLaunchSeed;
    double mInterval = 1.0 / 60.0;
    double mTotalTime = 0;
    bool mAnimating = true;
    bool mEnded = false;
    bool mClockSimulated = false;
    bool mDisplayStats = false;
    bool mKeepScreenOn = false;
};

}  // namespace engine
