#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesignSize.h"
#include "engine/Backends.h"
#include "engine/Math.h"

namespace engine {
class Application;
class Scene;
class SettingsStore;
}  // namespace engine

// A silent audio player that remembers what was played, for tests and scripted sessions.
// It keeps the newest kKept paths only, so a session of any length stays in bounded memory.
class RecordingAudioPlayer : public engine::AudioPlayer {
public:
    static constexpr size_t kKept = 256;

    int play2d(const std::string& path, bool loop, float volume) override;
    void pauseBackgroundMusic() override { ++mPauses; }
    void resumeBackgroundMusic() override { ++mResumes; }

    // The files played since the last clear(), oldest first (paths as the game named them),
    // at most the newest kKept of them.
    const std::vector<std::string>& played() const { return mPlayed; }
    // How many were played since the last clear(), the forgotten ones included.
    long playedCount() const { return mCount; }
    void clear() {
        mPlayed.clear();
        mCount = 0;
    }
    int pauseCount() const { return mPauses; }
    int resumeCount() const { return mResumes; }

private:
    std::vector<std::string> mPlayed;
    long mCount = 0;
    int mNextId = 1;
    int mPauses = 0;
    int mResumes = 0;
};

// Runs the engine without a window on a simulated clock: the host every game test and the
// `--headless --script` mode use. One host at a time: it owns the process-wide director from
// construction to destruction and resets it at both ends.
class HeadlessHost {
public:
    struct Options {
        engine::Size frameSize = kDesignSize;  // window pixels
        std::string storePath;                 // empty: a fresh temporary file, deleted at the end
        std::string assetRoot;                 // empty: $LUMORRA_ASSETS, else the build's assets
        bool mute = true;
        std::optional<unsigned> seed;
    };

    HeadlessHost();
    explicit HeadlessHost(Options options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Starts the application (its launch step runs the first scene). Returns its verdict.
    bool launch(engine::Application& app);
    // Runs (or replaces the running scene with) `scene`; returns it, owned by the engine.
    engine::Scene* runScene(std::unique_ptr<engine::Scene> scene);
    engine::Scene* runningScene() const;

    // Whole 1/60 s frames: advance(0.25) steps exactly 15 frames.
    void advance(double seconds);
    void step();
    long frameCount() const { return mFrames; }

    // Touches in design units (origin bottom left, y up).
    void touchDown(engine::Vec2 design);
    void touchMove(engine::Vec2 design);
    void touchUp(engine::Vec2 design);
    void touchCancel();
    // Down and up at one place, with one frame in between as a real finger takes.
    void tap(engine::Vec2 design);
    // Down at `from`, moves over `seconds` (one per frame), up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.2);

    // The same in window pixels (origin top left, y down), as a finger on the screen reports.
    engine::Vec2 pixelsToDesign(engine::Vec2 pixels) const;
    void touchDownPixels(engine::Vec2 pixels) { touchDown(pixelsToDesign(pixels)); }
    void touchMovePixels(engine::Vec2 pixels) { touchMove(pixelsToDesign(pixels)); }
    void touchUpPixels(engine::Vec2 pixels) { touchUp(pixelsToDesign(pixels)); }
    void tapPixels(engine::Vec2 pixels) { tap(pixelsToDesign(pixels)); }
    void dragPixels(engine::Vec2 from, engine::Vec2 to, double seconds = 0.2) {
        drag(pixelsToDesign(from), pixelsToDesign(to), seconds);
    }

    // The application's hooks when one was launched, else only stop / start the frame loop.
    void background();
    void foreground();

    engine::SettingsStore& settings();
    RecordingAudioPlayer& audio() { return *mAudio; }
    // The newest kKeptLogLines lines logged (a long session forgets the oldest).
    static constexpr size_t kKeptLogLines = 2000;
    const std::vector<std::string>& logLines() const { return *mLog; }
    bool hasLogLine(const std::string& fragment) const;
    const Options& options() const { return mOptions; }
    const std::string& storePath() const { return mStorePath; }
    // Why the SQLite store at storePath() could not be opened (the host then keeps the
    // settings in memory, so nothing is saved); empty when it is open.
    const std::string& storeError() const { return mStoreError; }
    bool ended() const;

private:
    Options mOptions;
    engine::Application* mApp = nullptr;
    RecordingAudioPlayer* mAudio = nullptr;  // owned by the director
    std::shared_ptr<std::vector<std::string>> mLog;
    std::string mStorePath;
    std::string mStoreError;
    std::string mTempDir;  // removed at the end when the store was temporary
    long mFrames = 0;
};
