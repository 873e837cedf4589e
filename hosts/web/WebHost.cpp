#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "engine/backends/web/LayeredRenderer.h"
#include "engine/backends/web/WebAudioPlayer.h"
#include "engine/backends/web/WebGLRenderer.h"
#include "hosts/desktop/Relayout.h"
#include "hosts/web/Page.h"

namespace {

// The longest frame step while running: a tab the browser throttled must not make the game
// jump. Intended idle sleeps are stepped whole, as on the desktop.
constexpr double kMaxFrameStep = 0.25;

// While only decorations move, every presented frame costs the browser a whole-canvas copy
// and composite (most of the CPU at rest with software WebGL: about 2 % of a core per frame
// at 1079 x 2221), so they are presented at 15 frames/s. Their motion stays on time: each
// frame steps them by the real time elapsed.
constexpr double kAmbientFramesPerSecond = 15;

struct Session {
    engine::Application* app = nullptr;
    engine::LayeredRenderer* renderer = nullptr;  // owned by the director
    double lastTick = 0;
    double cssWidth = 0;
    double cssHeight = 0;
    int timeoutId = 0;
    bool timeoutPending = false;
    bool fingerDown = false;
    bool mouseDown = false;  // the finger is the mouse's left button
    long fingerId = -1;
    bool redraw = true;
    bool inputSeen = false;
    bool warnedFlush = false;
    // Seconds between frames while only decorations move (?ambientfps=N sets it).
    double ambientPeriod = 1.0 / kAmbientFramesPerSecond;
    WebHost::Status status;
};

Session session;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void cancelFinger();

// Matches the drawing buffer to the canvas's CSS size x the pixel ratio; true if it changed.
bool fitCanvas() {
    double cssW = 0, cssH = 0;
    page::canvasCssSize(cssW, cssH);
    const double ratio = page::devicePixelRatio();
    const int w = std::max(1, int(std::lround(cssW * ratio)));
    const int h = std::max(1, int(std::lround(cssH * ratio)));
    session.cssWidth = cssW;
    session.cssHeight = cssH;
    session.status.pixelRatio = ratio;
    if (w == session.status.frameWidth && h == session.status.frameHeight) return false;
    const int oldW = session.status.frameWidth, oldH = session.status.frameHeight;
    session.status.frameWidth = w;
    session.status.frameHeight = h;
    emscripten_set_canvas_element_size("#canvas", w, h);  // also clears the picture
    if (session.renderer) session.renderer->setFramePixels(w, h, cssW > 0 ? cssW / w : 1);
    auto& director = engine::Director::getInstance();
    director.invalidateFrame();
    engine::View* view = director.getOpenGLView();
    if (!view) return true;
    // The screens lay themselves out for the frame they are built in: a phone turned (or a
    // window reshaped) gets the running screen built again for its new shape, the game in
    // progress carried over through the store, as the desktop window does. The same shape
    // at another size only scales.
    const double was = oldW > 0 ? double(oldH) / oldW : 0, now = double(h) / w;
    const engine::Size frame{float(w), float(h)};
    if (session.app && std::abs(now - was) > 0.005 * was) {
        cancelFinger();
        if (relayoutRunningScene(frame)) {
            ++session.status.relayouts;
            return true;
        }
    }
    view->setFrameSize(frame);
    return true;
}

void onTimeout(void*) {
    session.timeoutPending = false;
    if (session.status.paused && !session.status.inBackground) {
        session.status.paused = false;
        emscripten_resume_main_loop();
    }
}

// Runs the loop again now (input, resize, foreground).
void wake() {
    if (session.status.ended) return;
    if (session.timeoutPending) {
        emscripten_clear_timeout(session.timeoutId);
        session.timeoutPending = false;
    }
    if (session.status.paused && !session.status.inBackground) {
        session.status.paused = false;
        emscripten_resume_main_loop();
    }
}

// Stops the animation frames until input, or for `wait` seconds (infinity: until input).
void sleepFor(double wait) {
    emscripten_pause_main_loop();
    session.status.paused = true;
    if (std::isfinite(wait)) {
        session.timeoutId =
            int(emscripten_set_timeout(onTimeout, std::max(0.0, wait * 1000.0), nullptr));
        session.timeoutPending = true;
    }
}

// "Exit": the game is stored as on the way to the background and the page shows its own
// closing screen, whose "Play again" starts the game anew.
void endGame() {
    emscripten_cancel_main_loop();
    WebHost::goToBackground();
    session.status.ended = true;
    page::showEnded();
}

void frame() {
    auto& director = engine::Director::getInstance();
    ++session.status.framesRun;
    if (director.isEnded()) {
        endGame();
        return;
    }
    if (fitCanvas()) session.redraw = true;
    const double now = nowSeconds();
    const double elapsed = std::max(0.0, now - session.lastTick);
    session.lastTick = now;
    const bool wasIdle = !director.pictureMayChange();
    director.tick(wasIdle ? elapsed : std::min(elapsed, kMaxFrameStep));
    if (session.redraw || session.inputSeen || director.pictureMayChange()) {
        director.drawFrame();
        ++session.status.framesDrawn;
        session.status.framesPresented = long(session.renderer->tableFrames());
        session.status.layerDraws = long(session.renderer->layerDraws());
        session.status.layersShown = long(session.renderer->layersShown());
        if (session.status.framesDrawn == 1) page::markFirstFrame();
    }
    // Decorations alone (twinkling stars, mascots) are drawn at the ambient rate: the loop
    // sleeps between animation frames; a finger or any other motion keeps the full rate.
    const bool ambientRate = !session.fingerDown && !session.inputSeen && !session.redraw &&
                             director.onlyAmbientMotion();
    session.redraw = false;
    session.inputSeen = false;
    if (session.status.inBackground) return;
    if (!director.pictureMayChange()) {
        sleepFor(director.timeUntilNextChange());
    } else if (ambientRate) {
        // Woken half an animation interval early, the loop runs at the animation frame
        // nearest one ambient period from now, whatever the exact phase of the timer.
        sleepFor(std::max(0.0, session.ambientPeriod - 0.5 * director.getAnimationInterval()));
    }
}

engine::Vec2 toDesign(double cssX, double cssY) {
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    const double sx = session.cssWidth > 0 ? session.status.frameWidth / session.cssWidth : 1;
    const double sy = session.cssHeight > 0 ? session.status.frameHeight / session.cssHeight : 1;
    return view->windowToDesign(engine::Vec2(float(cssX * sx), float(cssY * sy)));
}

void cancelFinger() {
    if (!session.fingerDown) return;
    engine::Director::getInstance().touchCancelled();
    session.fingerDown = false;
    session.mouseDown = false;
    session.fingerId = -1;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    auto& director = engine::Director::getInstance();
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) engine::WebAudioPlayer::resumeContext();
    if (session.status.inBackground) return EM_TRUE;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const engine::Vec2 at = toDesign(double(t.targetX), double(t.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                // One finger plays; a second one is ignored until the first lifts.
                if (!session.fingerDown) {
                    session.fingerDown = true;
                    session.fingerId = t.identifier;
                    director.touchBegan(at);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (session.fingerDown && !session.mouseDown && t.identifier == session.fingerId)
                    director.touchMoved(at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                if (session.fingerDown && !session.mouseDown && t.identifier == session.fingerId) {
                    session.fingerDown = false;
                    session.fingerId = -1;
                    director.touchEnded(at);
                }
                break;
            default:  // cancelled: the browser took the gesture
                if (t.identifier == session.fingerId) cancelFinger();
                break;
        }
    }
    session.inputSeen = true;
    wake();
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    auto& director = engine::Director::getInstance();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) engine::WebAudioPlayer::resumeContext();
    if (session.status.inBackground || event->button != 0) return EM_FALSE;
    const engine::Vec2 at = toDesign(double(event->targetX), double(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !session.fingerDown) {
        session.fingerDown = session.mouseDown = true;
        director.touchBegan(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && session.mouseDown) {
        director.touchMoved(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && session.mouseDown) {
        session.fingerDown = session.mouseDown = false;
        director.touchEnded(at);
    } else {
        return EM_FALSE;
    }
    session.inputSeen = true;
    wake();
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        WebHost::goToBackground();
    } else {
        WebHost::returnToForeground();
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    session.redraw = true;
    wake();
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lumorra_page_hidden() { WebHost::goToBackground(); }

void WebHost::goToBackground() {
    if (session.status.inBackground || !session.app) return;
    // The loop is gone once the game has ended: only the store is left to keep.
    cancelFinger();
    session.app->applicationDidEnterBackground();
    auto& director = engine::Director::getInstance();
    session.status.lastFlushOk = director.getSettings().flush();
    if (!session.status.lastFlushOk) {
        engine::log("Settings: the game could not be stored (the browser's storage refused it)");
        if (!session.warnedFlush) {
            session.warnedFlush = true;
            page::showToast("The browser's storage is full: this game could not be saved.");
        }
    }
    engine::WebAudioPlayer::suspendContext();
    session.status.inBackground = true;
    if (session.timeoutPending) {
        emscripten_clear_timeout(session.timeoutId);
        session.timeoutPending = false;
    }
    if (!session.status.paused) {
        emscripten_pause_main_loop();
        session.status.paused = true;
    }
}

void WebHost::returnToForeground() {
    if (!session.status.inBackground || !session.app || session.status.ended) return;
    session.status.inBackground = false;
    session.app->applicationWillEnterForeground();
    engine::WebAudioPlayer::resumeContext();
    // Time spent away is not game time.
    session.lastTick = nowSeconds();
    session.redraw = true;
    wake();
}

WebHost::Status WebHost::status() { return session.status; }

bool WebHost::start(engine::Application& app) {
    auto& director = engine::Director::getInstance();
    // A kept drawing buffer lets a frame redraw only what changed (the engine's damage
    // rectangles); ?damage=0 redraws every drawn frame whole, for comparing the two.
    const bool damageDrawing = page::queryParameter("damage") != "0";
    EmscriptenWebGLContextAttributes attributes =
        engine::WebGLRenderer::contextAttributes(damageDrawing);
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        page::showMessage(
            "Lumorra needs WebGL, which this browser does not offer or has "
            "turned off.");
        return false;
    }
    auto table = std::make_unique<engine::WebGLRenderer>(damageDrawing);
    if (!table->valid()) {
        page::showMessage("Lumorra cannot draw with this browser's WebGL.");
        return false;
    }
    // Decorations and dragged cards in small canvases of their own (?layers=0: all in one
    // canvas, for comparing); layers need the kept drawing buffer.
    const bool layers = damageDrawing && page::queryParameter("layers") != "0";
    auto renderer = std::make_unique<engine::LayeredRenderer>(std::move(table), layers);
    session.renderer = renderer.get();
    director.setRenderer(std::move(renderer));

    // The view is the drawing buffer in device pixels, so touches map exactly.
    fitCanvas();
    director.setOpenGLView(std::make_unique<engine::View>(
        "Lumorra",
        engine::Size(float(session.status.frameWidth), float(session.status.frameHeight))));
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        page::showMessage("Lumorra could not start: its pictures or texts did not load.");
        return false;
    }
    session.app = &app;

    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    page::listenForPageHide();

    if (const std::string fps = page::queryParameter("ambientfps"); !fps.empty())
        session.ambientPeriod = 1.0 / std::max(1.0, std::atof(fps.c_str()));
    session.lastTick = nowSeconds();
    emscripten_set_main_loop(frame, 0, 0);  // the browser's animation frames
    return true;
}
