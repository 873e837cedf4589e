/*
 * Runs the game without a window, in simulated frames of 1/60 second, so that a caller can drive
 * it by touches and elapsed time. The constructor fills the shared Director with a view, assets,
 * decoders, a recording audio player and a store; the other methods act on that same Director.
 * Time passes only through step, which advance, tap and drag call. The destructor resets the
 * Director before it removes any temporary store.
 */
#include "hosts/headless/HeadlessHost.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/DesignSize.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "engine/backends/sdl/SdlFontRasteriser.h"
#include "engine/backends/sdl/SdlImageDecoder.h"

#ifndef LUMORRA_DEFAULT_ASSET_DIR
#define LUMORRA_DEFAULT_ASSET_DIR "assets"
#endif

using engine::Director;
using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumorra-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int RecordingAudioPlayer::play2d(const std::string& path, bool, float) {
    // Only the latest kKept paths stay in the list, while mCount goes on counting every play.
    if (mPlayed.size() >= kKept) mPlayed.erase(mPlayed.begin());
    mPlayed.push_back(path);
    ++mCount;
    return mNextId++;
}

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(Options options)
    : mOptions(std::move(options)), mLog(std::make_shared<std::vector<std::string>>()) {
    Director& d = Director::getInstance();
    // The Director is a single shared instance, so whatever was set on it earlier is cleared
    // before this host's own set-up.
    d.reset();
    d.setClockSimulated(true);

    // The sink captures its own shared pointer and not the host, so the lines live as long as the
    // sink does.
    auto lines = mLog;
    const bool echo = std::getenv("LUMORRA_HEADLESS_LOG") != nullptr;
    engine::setLogSink([lines, echo](const std::string& line) {
        // Forgets the oldest half at once when full, so keeping a line stays cheap.
        if (lines->size() >= kKeptLogLines)
            lines->erase(lines->begin(), lines->begin() + kKeptLogLines / 2);
        lines->push_back(line);
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    });

    if (mOptions.frameSize.width <= 0 || mOptions.frameSize.height <= 0) {
        mOptions.frameSize = kDesignSize;
    }
    d.setDesignSize(kDesignSize);
    d.setOpenGLView(std::make_unique<engine::View>("Lumorra", mOptions.frameSize));

    std::string root = mOptions.assetRoot;
    // The option comes first, then a non-empty LUMORRA_ASSETS, then the built-in default.
    if (root.empty()) {
        const char* env = std::getenv("LUMORRA_ASSETS");
        root = env && *env ? env : LUMORRA_DEFAULT_ASSET_DIR;
    }
    d.getFileUtils().setAssetRoot(root);

    d.setImageDecoder(std::make_unique<engine::SdlImageDecoder>());
    d.setFontRasteriser(std::make_unique<engine::SdlFontRasteriser>());
    auto audio = std::make_unique<RecordingAudioPlayer>();
    // The raw pointer is taken before ownership moves to the Director; it is good only while the
    // Director keeps this player.
    mAudio = audio.get();
    d.setAudio(std::move(audio));
    d.setLaunchSeed(mOptions.seed);

    mStorePath = mOptions.storePath;
    if (mStorePath.empty()) {
        mTempDir = makeTempDir();
        // If no temporary folder could be made, the store goes in the current folder. mTempDir is
        // then empty and the destructor deletes nothing.
        mStorePath = (std::filesystem::path(mTempDir.empty() ? "." : mTempDir) / "settings.sqlite3")
                         .string();
    }
    std::string error;
    if (auto store = engine::SqliteSettingsStore::open(mStorePath, error)) {
        d.setSettings(std::move(store));
    } else {
        // A store that fails to open does not stop the host: the reason stays in mStoreError and
        // settings last only as long as the run.
        mStoreError = error;
        engine::log("HeadlessHost: %s; keeping settings in memory", error.c_str());
        d.setSettings(std::make_unique<engine::MemorySettingsStore>());
    }
}

HeadlessHost::~HeadlessHost() {
    Director& d = Director::getInstance();
    d.reset();  // the scene first, then the store (flushed as it closes)
    // Removed after the reset, so lines logged during the teardown are still kept.
    engine::setLogSink({});
    // Set only for a folder this host made, so a store named in the options is never deleted.
    if (!mTempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(mTempDir, ec);
    }
}

bool HeadlessHost::launch(engine::Application& app) {
    mApp = &app;
    app.initGLContextAttrs();
    const bool ok = app.applicationDidFinishLaunching();
    Director::getInstance().releaseRemovedNodes();
    return ok;
}

engine::Scene* HeadlessHost::runScene(std::unique_ptr<engine::Scene> scene) {
    // A null scene changes nothing and returns the one already running.
    if (!scene) return runningScene();
    Director& d = Director::getInstance();
    d.runWithScene(std::move(scene));
    d.releaseRemovedNodes();
    return d.getRunningScene();
}

engine::Scene* HeadlessHost::runningScene() const {
    return Director::getInstance().getRunningScene();
}

void HeadlessHost::advance(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives one and 0.008 s gives
    // none. The loop stops early if the game ends.
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames && !ended(); ++i) step();
}

void HeadlessHost::step() {
    if (ended()) return;
    ++mFrames;  // callbacks inside the frame see its number
    Director::getInstance().tick(kFrame);
}

void HeadlessHost::touchDown(Vec2 design) { Director::getInstance().touchBegan(design); }
void HeadlessHost::touchMove(Vec2 design) { Director::getInstance().touchMoved(design); }
void HeadlessHost::touchUp(Vec2 design) { Director::getInstance().touchEnded(design); }
void HeadlessHost::touchCancel() { Director::getInstance().touchCancelled(); }

void HeadlessHost::tap(Vec2 design) {
    touchDown(design);
    // One frame passes between down and up; no frame runs after the release, so the caller steps
    // on to see what follows.
    step();
    touchUp(design);
}

void HeadlessHost::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one frame, so even a drag of zero seconds makes a move. Over 0.1 s there are 6
    // moves, the third at t = 0.5 and the last at the end point, each after its frame.
    const long frames = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= frames; ++i) {
        step();
        const float t = float(i) / float(frames);
        touchMove(Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    touchUp(to);
}

Vec2 HeadlessHost::pixelsToDesign(Vec2 pixels) const {
    if (engine::View* view = Director::getInstance().getOpenGLView()) {
        return view->windowToDesign(pixels);
    }
    return pixels;
}

void HeadlessHost::background() {
    Director& d = Director::getInstance();
    if (mApp) {
        mApp->applicationDidEnterBackground();
    } else {
        // Before launch there is no application to tell, so the Director's animation is stopped
        // directly; foreground mirrors this.
        d.stopAnimation();
    }
    d.releaseRemovedNodes();
}

void HeadlessHost::foreground() {
    Director& d = Director::getInstance();
    if (mApp) {
        mApp->applicationWillEnterForeground();
    } else {
        d.startAnimation();
    }
    d.releaseRemovedNodes();
}

engine::SettingsStore& HeadlessHost::settings() { return Director::getInstance().getSettings(); }

bool HeadlessHost::hasLogLine(const std::string& fragment) const {
    // Looks only at the lines still kept, so one dropped when the log filled up is no longer
    // found.
    for (const std::string& line : *mLog) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool HeadlessHost::ended() const { return Director::getInstance().isEnded(); }
