#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Sound.h"
#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/backends/sdl/SdlFontRasteriser.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/LogFile.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Paths.h"
#include "hosts/desktop/StartupClock.h"
#include "hosts/desktop/StoreLock.h"
#include "hosts/headless/Script.h"

namespace {

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "lumorra: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    startup::markMain();
    std::string error;
    const auto options = Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return fail(2, error);
    if (options->help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("lumorra %s\n", LUMORRA_VERSION);
        return 0;
    }

    // A malformed script is refused before anything is opened or stored.
    std::optional<Script> script;
    if (options->headless) {
        auto text = Script::readFile(options->script, error);
        if (!text) {
            return fail(2, "cannot read the script " + options->script +
                               (error.empty() ? "" : ": " + error));
        }
        script = Script::parse(*text, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    // Without a display the window would open nowhere and the program run on unseen.
    if (!options->headless && !engine::SdlWindow::startVideo(error)) return fail(1, error);

    // The log goes to a file, so a plain start prints nothing; --verbose shows it too.
    LogFile log(paths::defaultLogPath());
    log.install(options->verbose);
    if (!options->headless && !options->mute) silenceAudioLibraryErrors();

    std::string assets = options->assets;
    if (!assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(assets, ec))
            return fail(2, "--assets: no folder " + assets);
    } else {
        assets = paths::findAssetFolder();
        if (assets.empty())
            return fail(1, "cannot find the game's assets; name them with --assets DIR");
    }
    engine::log("Assets: %s", assets.c_str());

    // A script uses a store of its own unless it names one, so it never touches the
    // player's saved games.
    std::optional<paths::TemporaryFolder> scratch;
    std::string storePath = options->store;
    if (storePath.empty() && options->headless) {
        scratch.emplace(error);
        if (scratch->path().empty()) return fail(1, error);
        storePath = scratch->path() + "/settings.sqlite3";
    } else if (storePath.empty()) {
        storePath = paths::defaultStorePath();
    }
    if (!paths::prepareStoreFolder(storePath, error)) return fail(1, error);
    // Held until the program ends, so a second copy cannot save over this one's game.
    StoreLock lock;
    switch (lock.acquire(storePath, error)) {
        case StoreLock::Result::Busy:
            return fail(1, error);
        case StoreLock::Result::Unavailable:
            engine::log("Store: %s; running without the lock", error.c_str());
            break;
        case StoreLock::Result::Held:
            break;
    }
    auto store = engine::SqliteSettingsStore::open(storePath, error);
    if (!store) return fail(1, "cannot open the settings store " + storePath + ": " + error);

    startup::mark("store open");
    Sound::getInstance().setSoundOff(options->mute);
    AppDelegate app;
    if (options->headless) {
        const std::string setAside = store->setAsideAtOpen();
        store.reset();  // the headless host opens the store itself
        return runHeadless(
            app, *options, storePath, setAside, assets, *script,
            [] { return Sound::getInstance().takeStartedIds(); }, log);
    }

    auto& director = engine::Director::getInstance();
    director.getFileUtils().setAssetRoot(assets);
    director.setSettings(std::move(store));
    director.setImageDecoder(std::make_unique<engine::SdlImageDecoder>());
    director.setFontRasteriser(std::make_unique<engine::SdlFontRasteriser>());
    director.setLaunchSeed(options->seed);
    return DesktopHost::run(app, *options);
}
