// What a player's machine pays for the window without a GPU: the software drawing of a win
// celebration at 1080 x 1920 (time per frame; 16.7 ms is 60 frames a second), how many
// pixels reach the display per frame at rest on each screen, and the program's start-up to
// its first frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

#include "app/SceneSwitch.h"
#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/backends/pixman/PixmanRenderer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "spider/SolitaireScene4.h"
#include "table/KVGameScene.h"

namespace {

// Screens as the main menu's buttons open them (x, y in pixels of the 411 x 846 window).
struct MenuButton {
    const char* name;
    float y;  // 0: stay on the menu
};
constexpr MenuButton kScreens[] = {{"Menu", 0},
                                   {"Klondike", 294.0f},
                                   {"Spider1Suit", 366.8f},
                                   {"Spider2Suit", 439.5f},
                                   {"Spider4Suit", 512.2f},
                                   {"FreeCell", 584.9f}};

// --- celebrations -----------------------------------------------------------------------

enum class Drawing { Damaged, Whole, OldSdlSoftware };

// Resident memory of this process, MB.
double residentMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
    }
    std::fclose(f);
    return mb;
}

// Bytes the renderer's picture copies hold (a renderer that cannot tell: -1).
template <typename R>
double copyBytes(R* renderer) {
    if constexpr (requires { renderer->getScaledCopyBytes(); }) {
        return double(renderer->getScaledCopyBytes());
    } else {
        return -1;
    }
}

// A window of windowW x windowH pixels showing the portrait frame (9:16, letterboxed on a
// landscape screen), on the main menu.
struct Window {
    engine::PixmanRenderer* pixman = nullptr;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<HeadlessHost> host;
    AppDelegate app;

    Window(int windowW, int windowH, Drawing drawing) {
        const int frameW = std::min(windowW, windowH * 9 / 16);
        HeadlessHost::Options options;
        options.frameSize = engine::Size(float(frameW), float(windowH));
        options.seed = 7;
        host = std::make_unique<HeadlessHost>(options);
        host->launch(app);
        auto& director = engine::Director::getInstance();
        if (drawing == Drawing::OldSdlSoftware) {
            // The window's former drawing: SDL's software renderer on an XRGB surface.
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, SDL_PIXELFORMAT_RGB888);
            director.setRenderer(engine::SdlRenderer::createForSurface(surface));
        } else {
            auto renderer = std::make_unique<engine::PixmanRenderer>();
            renderer->allocateTarget(windowW, windowH);
            renderer->setViewport({(windowW - frameW) / 2, 0, frameW, windowH});
            pixman = renderer.get();
            director.setRenderer(std::move(renderer));
        }
    }
    ~Window() {
        engine::Director::getInstance().setRenderer(nullptr);
        if (surface) SDL_FreeSurface(surface);
    }
    // Opens a fresh deal of the game and wins it once the deal has landed.
    void celebrate(bool spider) {
        std::unique_ptr<KVGameScene> made;
        if (spider) {
            made = std::make_unique<SolitaireScene4>();
        } else {
            made = std::make_unique<SolitaireScene>();
        }
        made->init();
        KVGameScene* scene = made.get();
        host->runScene(std::move(made));
        host->advance(3);
        scene->runEffectWin();
    }
};

struct Game {
    const char* name;
    bool spider;  // Spider (four suits), else Klondike
};

constexpr int kCelebrationFrames = 900;  // 15 s: the figures loop

// The same 15 s of the looping celebration as the window draws it, so flights, figures and
// bursts are all in the mean. The time includes stepping the game.
void celebration(benchmark::State& state, const Game& game, int windowW, int windowH,
                 Drawing drawing) {
    Window window(windowW, windowH, drawing);
    window.celebrate(game.spider);
    auto& director = engine::Director::getInstance();
    double pixels = 0, mostCopies = -1;
    for (auto _ : state) {
        window.host->step();
        if (drawing == Drawing::Whole) director.invalidateFrame();
        director.drawFrame();
        if (window.pixman) {
            pixels += double(window.pixman->changedPixels());
            mostCopies = std::max(mostCopies, copyBytes(window.pixman));
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (window.pixman) {
        state.counters["pixels_per_frame"] = pixels / double(state.iterations());
        if (mostCopies >= 0) state.counters["copies_MB_most"] = mostCopies / 1048576.0;
    }
}

// Memory during a celebration and 2 s after "Back" (the menu again): resident memory of
// this process (run this benchmark alone for the figure to mean anything) and the bytes of
// the renderer's picture copies.
void celebrationMemory(benchmark::State& state, const Game& game, int windowW, int windowH) {
    for (auto _ : state) {
        Window window(windowW, windowH, Drawing::Damaged);
        auto& director = engine::Director::getInstance();
        window.host->advance(1);
        director.drawFrame();
        const double atMenu = residentMb();
        window.celebrate(game.spider);
        double peak = 0, mostCopies = -1;
        for (int i = 0; i < kCelebrationFrames; ++i) {
            window.host->step();
            director.drawFrame();
            peak = std::max(peak, residentMb());
            mostCopies = std::max(mostCopies, copyBytes(window.pixman));
        }
        switchToMainMenu();
        for (int i = 0; i < 120; ++i) {
            window.host->step();
            director.drawFrame();
        }
        state.counters["rss_MB_menu_before"] = atMenu;
        state.counters["rss_MB_peak"] = peak;
        state.counters["rss_MB_2s_after"] = residentMb();
        if (mostCopies >= 0) {
            state.counters["copies_MB_most"] = mostCopies / 1048576.0;
            state.counters["copies_MB_2s_after"] = copyBytes(window.pixman) / 1048576.0;
        }
    }
}

void registerCelebrations() {
    const Game klondike{"Klondike", false}, spider{"Spider4Suit", true};
    struct Size {
        int w, h;
        const char* name;
    };
    for (const Size size : {Size{1080, 1920, "1080x1920"}, Size{3840, 2160, "3840x2160"}}) {
        for (const Game* game : {&klondike, &spider}) {
            const std::string name = std::string("BM_") + game->name + "Celebration" + size.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& s) {
                                             celebration(s, *game, size.w, size.h,
                                                         Drawing::Damaged);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kCelebrationFrames);
        }
    }
    benchmark::RegisterBenchmark(
        "BM_Spider4SuitCelebration1080x1920_WholeFrames",
        [=](benchmark::State& s) { celebration(s, spider, 1080, 1920, Drawing::Whole); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kCelebrationFrames);
    benchmark::RegisterBenchmark(
        "BM_Spider4SuitCelebration1080x1920_OldSdlSoftware",
        [=](benchmark::State& s) { celebration(s, spider, 1080, 1920, Drawing::OldSdlSoftware); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
    for (const Size size : {Size{411, 846, "411x846"}, Size{1080, 1920, "1080x1920"}}) {
        for (const Game* game : {&klondike, &spider}) {
            const std::string name =
                std::string("BM_CelebrationMemory/") + game->name + "/" + size.name;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                celebrationMemory(s, *game, size.w, size.h);
            })->Iterations(1);
        }
    }
}

// --- pixels presented at rest -----------------------------------------------------------

// How many pixels differ from `previous`, which then becomes the current picture.
size_t differingPixels(const engine::PixmanRenderer& renderer, std::vector<uint32_t>& previous) {
    const size_t n = size_t(renderer.width()) * size_t(renderer.height());
    const uint32_t* now = renderer.pixels();
    size_t differing = 0;
    if (previous.size() == n) {
        for (size_t i = 0; i < n; ++i) differing += now[i] != previous[i];
    }
    previous.assign(now, now + n);
    return differing;
}

// Twenty seconds of a screen at rest, paced as the window paces it (frames only while the
// picture may change, every other one while only decorations move), at 411 x 846.
void pixelsAtRest(benchmark::State& state, const MenuButton& screen) {
    HeadlessHost::Options options;
    options.frameSize = engine::Size(411, 846);
    options.seed = 7;
    HeadlessHost host(options);
    AppDelegate app;
    host.launch(app);
    auto& director = engine::Director::getInstance();
    auto renderer = std::make_unique<engine::PixmanRenderer>();
    renderer->allocateTarget(411, 846);
    engine::PixmanRenderer* pixman = renderer.get();
    director.setRenderer(std::move(renderer));
    if (screen.y > 0) host.tapPixels(engine::Vec2(205.5f, screen.y));
    host.advance(5);  // the deal's flights are over
    director.drawFrame();
    constexpr int kSteps = 20 * 60;
    std::vector<uint32_t> previous;
    differingPixels(*pixman, previous);
    double pixels = 0, frames = 0, changed = 0;
    for (auto _ : state) {
        bool skipped = false;
        for (int i = 0; i < kSteps; ++i) {
            host.step();
            if (!director.pictureMayChange()) continue;
            if (director.onlyAmbientMotion() && !skipped) {
                skipped = true;  // half rate: the next step is drawn
                continue;
            }
            skipped = false;
            director.drawFrame();
            pixels += double(pixman->changedPixels());
            changed += double(differingPixels(*pixman, previous));
            ++frames;
        }
    }
    const double runs = double(state.iterations());
    state.counters["frames_per_s"] = frames / runs / 20.0;
    state.counters["pixels_per_frame"] = frames > 0 ? pixels / frames : 0;
    state.counters["pixels_per_s"] = pixels / runs / 20.0;
    state.counters["share_of_window"] = frames > 0 ? pixels / frames / (411.0 * 846.0) : 0;
    // Pixels drawn for each pixel that in fact changed: 1 is damage that follows exactly
    // what moves.
    state.counters["drawn_per_changed"] = changed > 0 ? pixels / changed : 0;
    director.setRenderer(nullptr);
}

// --- start-up ---------------------------------------------------------------------------

// The program itself, from the process start to its first frame drawn in its window. Needs
// an X display: run the benchmarks under `xvfb-run -a`.
void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (run under xvfb-run -a)");
        return;
    }
    const std::string store = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/lumorra-bench-startup.sqlite3";
    double sum = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        setenv("LUMORRA_REPORT_STARTUP", "1", 1);
        std::string program = LUMORRA_PROGRAM;
        std::string mute = "--mute", storeFlag = "--store";
        std::string storePath = store;
        char* argv[] = {program.data(), mute.data(), storeFlag.data(), storePath.data(), nullptr};
        pid_t pid = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            close(pipeFds[0]);
            state.SkipWithError("cannot start the program");
            return;
        }
        double ms = -1;
        std::string seen;
        char buffer[512];
        ssize_t n;
        while (ms < 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, size_t(n));
            if (seen.find("first frame") != std::string::npos) {
                ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
        }
        kill(pid, SIGTERM);
        while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
        }
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (ms < 0) {
            state.SkipWithError("no first frame reported");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        sum += ms;
    }
    state.counters["first_frame_ms"] = sum / double(state.iterations());
    std::remove(store.c_str());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace

int main(int argc, char** argv) {
    registerCelebrations();
    for (const MenuButton& screen : kScreens) {
        benchmark::RegisterBenchmark(
            (std::string("BM_PixelsPresentedAtRest/") + screen.name).c_str(),
            [screen](benchmark::State& s) { pixelsAtRest(s, screen); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
