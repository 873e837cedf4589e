#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/PXBaseScene.h"
#include "app/Preferences.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "engine/backends/sdl/SdlAudioPlayer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/sdl/SdlWindowSurfaceRenderer.h"
#include "hosts/desktop/Felt.h"
#include "hosts/desktop/Keys.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Relayout.h"
#include "hosts/desktop/StartupClock.h"
#include "hosts/desktop/WindowFit.h"
#include "hosts/desktop/WindowPlacement.h"

namespace {

// The longest frame step while running; a window held still by the window manager must not
// make the game jump. Intended idle sleeps are stepped whole.
constexpr double kMaxFrameStep = 0.25;

double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

class WindowSession {
public:
    WindowSession(engine::Application& app, engine::SdlWindow& window, engine::Renderer& renderer,
                  engine::SdlRenderer* sdlRenderer, bool maximized)
        : mApp(app),
          mWindow(window),
          mRenderer(renderer),
          mSdlRenderer(sdlRenderer),
          placement(maximized) {
        // Measurement aid: LUMORRA_ALWAYS_DRAW=1 turns idle sleeping off.
        const char* frames = std::getenv("LUMORRA_REPORT_FRAMES");
        mReportFrames = frames && *frames && *frames != '0';
        const char* always = std::getenv("LUMORRA_ALWAYS_DRAW");
        mAlwaysDraw = always && *always && *always != '0';
    }

    void loop();

private:
    void handle(const SDL_Event& event);
    void onKey(KeyAction action);
    void goToBackground();
    void returnToForeground();
    // A mouse position (window points) in design units; `inside` says whether it lies on
    // the frame.
    engine::Vec2 toDesign(int x, int y, bool* inside = nullptr) const;
    engine::Rect frameRect() const;
    void relayout();
    void frame(double now);
    // Measurement aid: LUMORRA_REPORT_FRAMES=1 prints the frames drawn a second every 5 s.
    void countFrame(double now);
    bool mReportFrames = false;
    long mFramesSince = 0;
    double mFramesSinceTime = 0;

    engine::Application& mApp;
    engine::SdlWindow& mWindow;
    engine::Renderer& mRenderer;
    engine::SdlRenderer* mSdlRenderer;  // null when drawing in software into the window
    bool mAlwaysDraw = false;
    bool mInBackground = false;
    bool mQuit = false;
    bool mFingerDown = false;
    bool mRedraw = true;      // the window needs its picture again (first frame, exposed)
    bool mInputSeen = false;  // input since the last frame
    bool mFirstFrameShown = false;
    bool mSaveFailed = false;  // the latest save on the way to the background failed
    double mLastTick = 0;
    DealKeys mDealKeys;
    double mRelayoutAt = 0;  // when to lay the screen out again (0: no)

public:
    // The window's place, size and state, for the next start.
    placement::Keeper placement;
};

// A window being resized sends a stream of sizes; the screen is laid out again once they
// stop for this long.
constexpr double kRelayoutDelay = 0.25;
// The game's own frame when nothing else asks for one: a phone's shape.
constexpr engine::Size kPhoneFrame{411.42856f, 845.7143f};
// What shows around the frame in a window of another shape: the table's felt at its edge.
constexpr engine::Color4B kFelt{14, 62, 36, 255};

// What a toast tells the player when the game in progress could not be kept.
constexpr const char* kSaveFailedMessage = "Could not save the game";

engine::Rect WindowSession::frameRect() const {
    // The frame keeps the shape the game laid itself out for.
    const engine::Size frame = engine::Director::getInstance().getOpenGLView()->getFrameSize();
    const float shape = frame.height / frame.width;
    return fit::frameInWindow(mWindow.pixelSize(), shape, shape);
}

engine::Vec2 WindowSession::toDesign(int x, int y, bool* inside) const {
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    const engine::Size points = mWindow.pointSize(), pixels = mWindow.pixelSize();
    const float sx = points.width > 0 ? pixels.width / points.width : 1;
    const float sy = points.height > 0 ? pixels.height / points.height : 1;
    const fit::FramePoint at = fit::windowToFrame(
        frameRect(), engine::Vec2(float(x) * sx, float(y) * sy), view->getFrameSize());
    if (inside) *inside = at.inside;
    return view->windowToDesign(at.at);
}

void WindowSession::relayout() {
    auto& director = engine::Director::getInstance();
    const engine::Size frame = fit::frameInWindow(mWindow.pointSize()).size;
    const engine::Size laid = director.getOpenGLView()->getFrameSize();
    const float was = laid.height / laid.width, now = frame.height / frame.width;
    // The same shape only scales: nothing to lay out again.
    if (std::abs(now - was) <= 0.005f * was) return;
    if (mFingerDown) {
        director.touchCancelled();
        mFingerDown = false;
    }
    relayoutRunningScene(frame);
    mRedraw = true;
}

void WindowSession::goToBackground() {
    if (mInBackground) return;
    auto& director = engine::Director::getInstance();
    if (mFingerDown) {
        director.touchCancelled();
        mFingerDown = false;
    }
    mApp.applicationDidEnterBackground();
    // The store keeps what it could not write and tries again at the next flush.
    mSaveFailed = !director.getSettings().flush();
    if (mSaveFailed) {
        engine::log("Desktop: the game could not be saved (%s); trying again on return",
                    director.getSettings().lastError().c_str());
    }
    mInBackground = true;
    SDL_EnableScreenSaver();
}

void WindowSession::returnToForeground() {
    if (!mInBackground) return;
    mInBackground = false;
    auto& director = engine::Director::getInstance();
    mApp.applicationWillEnterForeground();
    if (mSaveFailed) {
        // A second failure in a row is no passing hiccup: the player should know.
        mSaveFailed = !director.getSettings().flush();
        auto* scene = dynamic_cast<PXBaseScene*>(director.getRunningScene());
        if (mSaveFailed && scene) {
            engine::log("Desktop: saving failed again (%s): \"%s\"",
                        director.getSettings().lastError().c_str(), kSaveFailedMessage);
            scene->showMessage(kSaveFailedMessage);
        }
    }
    if (director.isKeepScreenOn()) SDL_DisableScreenSaver();
    // Time spent away is not game time.
    mLastTick = nowSeconds();
    mRedraw = true;
}

void WindowSession::onKey(KeyAction action) {
    mInputSeen = true;
    switch (action) {
        case KeyAction::Quit:
            goToBackground();
            mQuit = true;
            break;
        case KeyAction::ToggleFullscreen:
            placement.toggleFullscreen(mWindow);
            mRedraw = true;
            break;
        case KeyAction::ToggleSound:
            // The Settings screen's Sound switch, kept with the games.
            Preferences::getInstance().setSound(!Preferences::getInstance().getSound());
            break;
        case KeyAction::RandomDeal:
        case KeyAction::WinningDeal:
            if (!mFingerDown) mDealKeys.press(action, nowSeconds());
            return;
        default:
            // One touch at a time: a button's key waits until the finger is up.
            if (!mFingerDown) pressSceneButton(action);
            break;
    }
    mDealKeys.forget();
}

void WindowSession::handle(const SDL_Event& event) {
    auto& director = engine::Director::getInstance();
    switch (event.type) {
        case SDL_QUIT:
            goToBackground();
            mQuit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    goToBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    placement.note(mWindow);
                    returnToForeground();
                    mRedraw = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    goToBackground();
                    mQuit = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (mFingerDown) {
                        director.touchCancelled();
                        mFingerDown = false;
                        mInputSeen = true;
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    mRelayoutAt = nowSeconds() + kRelayoutDelay;
                    [[fallthrough]];
                case SDL_WINDOWEVENT_MOVED:
                    placement.note(mWindow);
                    mRedraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    mRedraw = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !mFingerDown && !mInBackground) {
                // The felt around the frame is not the screen: a touch there does nothing.
                bool inside = false;
                const engine::Vec2 at = toDesign(event.button.x, event.button.y, &inside);
                if (!inside) break;
                mDealKeys.forget();
                mFingerDown = true;
                director.touchBegan(at);
                mInputSeen = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (mFingerDown) {
                director.touchMoved(toDesign(event.motion.x, event.motion.y));
                mInputSeen = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mFingerDown) {
                mFingerDown = false;
                director.touchEnded(toDesign(event.button.x, event.button.y));
                mInputSeen = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat || mInBackground) break;
            if (auto action = keyAction(event.key.keysym.sym, event.key.keysym.mod)) {
                onKey(*action);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (mSdlRenderer) mSdlRenderer->dropTextures();
            mRedraw = true;
            break;
        default:
            break;
    }
}

void WindowSession::countFrame(double now) {
    if (!mReportFrames) return;
    if (mFramesSince == 0) mFramesSinceTime = now;
    ++mFramesSince;
    if (now - mFramesSinceTime >= 5.0) {
        std::fprintf(stderr, "lumorra: %.1f frames drawn a second\n",
                     double(mFramesSince - 1) / (now - mFramesSinceTime));
        mFramesSince = 0;
    }
}

void WindowSession::frame(double now) {
    auto& director = engine::Director::getInstance();
    const double elapsed = std::max(0.0, now - mLastTick);
    mLastTick = now;
    const bool wasIdle = !director.pictureMayChange();
    director.tick(wasIdle ? elapsed : std::min(elapsed, kMaxFrameStep));
    if (mRedraw || mInputSeen || mAlwaysDraw || director.pictureMayChange()) {
        if (!mFirstFrameShown) startup::mark("first frame stepped");
        // The window's picture is lost or was never drawn (or resized): draw it whole.
        if (mRedraw) director.invalidateFrame();
        mRenderer.setFrameRect(frameRect());
        director.drawFrame();
        if (!mFirstFrameShown) startup::mark("first frame drawn");
        mRenderer.present();
        countFrame(now);
        if (!mFirstFrameShown) {
            mFirstFrameShown = true;
            startup::reportFirstFrame();
        }
    }
    mRedraw = false;
    mInputSeen = false;
}

void WindowSession::loop() {
    auto& director = engine::Director::getInstance();
    mLastTick = nowSeconds();
    double nextFrame = mLastTick;
    while (!mQuit && !director.isEnded()) {
        // When is the next frame due? Right after the interval while anything moves; at the
        // next timer or pending wait when the picture is still; never while away.
        const double base = std::max(0.001, director.getAnimationInterval());
        // Decorations alone (twinkling stars, mascots) are drawn at half rate; a finger on
        // the table, a card in flight or any other motion brings the full rate back at once.
        const bool halfRate =
            !mFingerDown && !mInputSeen && !mRedraw && !mAlwaysDraw && director.onlyAmbientMotion();
        const double interval = halfRate ? 2 * base : base;
        nextFrame = std::min(nextFrame, mLastTick + interval);
        double due = std::numeric_limits<double>::infinity();
        if (!mInBackground && director.isAnimating()) {
            if (mRedraw || mInputSeen || mAlwaysDraw || director.pictureMayChange()) {
                due = nextFrame;
            } else {
                due = mLastTick + director.timeUntilNextChange();
            }
        } else if (!mInBackground && mRedraw) {
            due = nextFrame;
        }
        if (!mInBackground && mRelayoutAt > 0) due = std::min(due, mRelayoutAt);

        SDL_Event event;
        const double now = nowSeconds();
        bool got = false;
        if (due <= now) {
            got = SDL_PollEvent(&event);
        } else if (std::isinf(due)) {
            got = SDL_WaitEvent(&event);
        } else {
            const double ms = std::ceil((due - now) * 1000.0);
            got = SDL_WaitEventTimeout(&event, int(std::min(ms, 1.0e6)));
        }
        if (got) {
            handle(event);
            while (!mQuit && SDL_PollEvent(&event)) handle(event);
        }
        if (mQuit || director.isEnded()) break;

        const double after = nowSeconds();
        if (!mInBackground && mRelayoutAt > 0 && after >= mRelayoutAt) {
            mRelayoutAt = 0;
            relayout();
        }
        // Input wakes a sleeping loop at once, but never draws faster than the interval.
        if (after >= due || (mInputSeen && !mInBackground && after >= nextFrame)) {
            frame(after);
            nextFrame += interval;
            // A late frame does not make the next ones come in a burst.
            if (nextFrame < after) nextFrame = after + interval;
        }
    }
}

}  // namespace

int DesktopHost::run(engine::Application& app, const Options& options) {
    auto& director = engine::Director::getInstance();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lumorra: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    startup::mark("video ready");
    // The device opens at the first sound, so a muted game (--mute, or sound switched off
    // last time: the launch step reads that) opens none unless the player turns it on.
    director.setAudio(std::make_unique<engine::SdlAudioPlayer>());
    const placement::WindowPlan plan =
        placement::planWindow(options, director.getSettings(), kPhoneFrame);
    // The game lays itself out for a frame of a phone's proportions, the largest the window
    // holds; the phone's own frame is the launch step's default.
    const engine::Size frame = fit::frameInWindow(plan.points).size;
    if (options.size || plan.points.width != std::round(kPhoneFrame.width) ||
        plan.points.height != std::round(kPhoneFrame.height)) {
        director.setOpenGLView(std::make_unique<engine::View>(
            "Lumorra", options.size && frame == plan.points ? *options.size : frame));
    }
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching() || !director.getOpenGLView()) {
        std::fprintf(stderr, "lumorra: the game could not start\n");
        director.reset();
        SDL_Quit();
        return 1;
    }
    startup::mark("game launched");
    const engine::View* view = director.getOpenGLView();
    std::string error;
    auto window = engine::SdlWindow::open(view->getName(), int(std::lround(plan.points.width)),
                                          int(std::lround(plan.points.height)), error,
                                          plan.position, plan.maximized);
    if (!window) {
        std::fprintf(stderr, "lumorra: %s\n", error.c_str());
        director.reset();
        SDL_Quit();
        return 1;
    }
    // The same picture the desktop entry's icon is.
    if (!window->setIcon(director.getFileUtils().fullPathForFilename("window_icon.png"), error)) {
        engine::log("Desktop: %s", error.c_str());
    }
    startup::mark("window open");
    if (director.isKeepScreenOn()) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    // Without a GPU, frames are drawn in software straight into the window, and only what
    // changed is drawn and shown; SDL_RENDER_DRIVER still picks an SDL renderer.
    SDL_RendererInfo info{};
    const bool software = !std::getenv("SDL_RENDER_DRIVER") &&
                          SDL_GetRendererInfo(window->renderer(), &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    engine::SdlRenderer* sdlRenderer = nullptr;
    // The table's felt carried on around the frame (the flat colour only without it).
    engine::Renderer::Surround felt =
        feltAround(director.getFileUtils().fullPathForFilename("load_background.png"));
    if (felt.empty()) engine::log("Desktop: no felt picture around the frame");
    if (software) {
        auto renderer = std::make_unique<engine::SdlWindowSurfaceRenderer>(window->window());
        renderer->pixman().setClearColor(kFelt);
        renderer->pixman().setSurround(std::move(felt));
        director.setRenderer(std::move(renderer));
    } else {
        auto renderer = std::make_unique<engine::SdlRenderer>(window->renderer());
        renderer->setClearColor(kFelt);
        renderer->setSurround(std::move(felt));
        sdlRenderer = renderer.get();
        director.setRenderer(std::move(renderer));
    }
    {
        WindowSession session(app, *window, *director.getRenderer(), sdlRenderer, plan.maximized);
        session.placement.note(*window);
        session.loop();
        // The next start opens where and as the player left the window (not what --size
        // asked).
        if (!options.size) session.placement.save(director.getSettings());
    }
    // A game that could not be kept must not end as a success.
    int status = 0;
    engine::SettingsStore& settings = director.getSettings();
    if (!settings.flush()) {
        std::fprintf(stderr, "lumorra: could not save the game: %s\n",
                     settings.lastError().c_str());
        status = 1;
    }
    director.reset();
    director.setRenderer(nullptr);
    director.setAudio(nullptr);
    window.reset();
    SDL_EnableScreenSaver();
    SDL_Quit();
    return status;
}
