#include "engine/backends/sdl/SdlWindow.h"

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

namespace engine {

namespace {

// A desktop session on a machine with a GPU render node gets SDL's GPU renderer. Elsewhere
// (Xvfb, remote X, machines without a GPU) OpenGL would be Mesa's software rasteriser, which
// takes a few hundred milliseconds to start and draws this game's few quads no faster than
// SDL's own software renderer, which starts at once. SDL_RENDER_DRIVER overrides the choice.
bool gpuSession() {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (!session || (std::string(session) != "x11" && std::string(session) != "wayland")) {
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool SdlWindow::startVideo(std::string& error) {
    const bool named = hasEnv("SDL_VIDEODRIVER");
    error =
        "no display to open the window on (no X11 or Wayland session); "
        "a session without one runs with --headless --script FILE";
    if (!named && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) return false;
    // Only the session's own display: probing the other one prints its library's
    // complaints on the terminal.
    if (!named) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                                !hasEnv("WAYLAND_DISPLAY") ? "x11"
                                : hasEnv("DISPLAY")        ? "wayland,x11"
                                                           : "wayland",
                                SDL_HINT_OVERRIDE);
    }
    // The game takes no text input, so X's input method need not read the locale's Compose
    // table (thousands of lines) as the video starts. Only for X11: Wayland's keyboard
    // library reads the same variable and complains about the empty file. A user's own
    // table is respected.
    const char* namedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool x11 = named ? std::string(namedDriver) == "x11" : !hasEnv("WAYLAND_DISPLAY");
    if (x11) setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const bool offscreen = name == "offscreen" || name == "dummy";
    if (offscreen || (!named && name != "x11" && name != "wayland")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    error.clear();
    return true;
}

std::vector<Rect> SdlWindow::usableDisplayBounds() {
    std::vector<Rect> out;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            out.emplace_back(float(r.x), float(r.y), float(r.w), float(r.h));
        }
    }
    return out;
}

int SdlWindow::desktopScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return 1;
    const char* scale = std::getenv("GDK_SCALE");
    const int n = scale ? std::atoi(scale) : 1;
    return n >= 1 && n <= 4 ? n : 1;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error, std::optional<SDL_Point> position,
                                           bool maximized) {
    const bool software = !std::getenv("SDL_RENDER_DRIVER") && !gpuSession();
    // Without this the software renderer would present through an OpenGL texture. On X11
    // the window has a framebuffer of its own (shared memory with the X server); SDL's
    // Wayland windows have none, and only that texture brings the software frame there.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool wayland = driver && std::string(driver) == "wayland";
    if (software && !wayland) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    const int x = position ? position->x : int(SDL_WINDOWPOS_CENTERED);
    const int y = position ? position->y : int(SDL_WINDOWPOS_CENTERED);
    window->mWindow =
        SDL_CreateWindow(title.c_str(), x, y, width, height,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window->mWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Small enough for any screen, large enough that cards stay cards.
    SDL_SetWindowMinimumSize(window->mWindow, 160, 256);
    // Maximised once shown as the normal window: created maximised, X11 window managers
    // take the maximised size for the normal one, and restoring it would not shrink it.
    if (maximized) SDL_MaximizeWindow(window->mWindow);
    if (!software) {
        window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!window->mRenderer) {
        window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->mRenderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    return window;
}

SDL_Point SdlWindow::framePosition() const {
    SDL_Point at = position();
    int top = 0, left = 0, bottom = 0, right = 0;
    // Fails without a window manager (no frame): the window's own corner is the frame's.
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0) {
        at.x -= left;
        at.y -= top;
    }
    return at;
}

bool SdlWindow::setIcon(const std::string& pngPath, std::string& error) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        error = std::string("cannot read the window icon ") + pngPath + ": " + IMG_GetError();
        return false;
    }
    SDL_SetWindowIcon(mWindow, icon);
    SDL_FreeSurface(icon);
    return true;
}

SdlWindow::~SdlWindow() {
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

Size SdlWindow::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return Size(float(w), float(h));
}

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return Size(float(w), float(h));
}

}  // namespace engine
