#include "hosts/desktop/HeadlessRun.h"

#include <iostream>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "hosts/desktop/LogFile.h"
#include "hosts/desktop/Options.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/Script.h"
#include "hosts/headless/ScriptRunner.h"

namespace {
// The window's default frame (the phone's shape), so a script's pixel coordinates mean the
// same with and without a window.
constexpr engine::Size kDefaultFrame{411.42856f, 845.7143f};
}  // namespace

int runHeadless(engine::Application& app, const Options& options, const std::string& storePath,
                const std::string& storeSetAside, const std::string& assetRoot,
                const Script& script, std::function<std::vector<int>()> soundIds, LogFile& log) {
    HeadlessHost::Options hostOptions;
    hostOptions.frameSize = options.size.value_or(kDefaultFrame);
    hostOptions.storePath = storePath;
    hostOptions.assetRoot = assetRoot;
    hostOptions.mute = true;  // no sound device: sounds are only recorded
    hostOptions.seed = options.seed;
    HeadlessHost host(hostOptions);
    // The store was open a moment ago; if the host cannot open it now (another program took
    // the lock, the disk failed), a session kept in memory would end "saved" with nothing
    // stored.
    if (!host.storeError().empty()) {
        std::cerr << "lumorra: cannot open the settings store " << storePath << ": "
                  << host.storeError() << "\n";
        return 1;
    }
    auto* store =
        dynamic_cast<engine::SqliteSettingsStore*>(&engine::Director::getInstance().getSettings());
    if (store && !storeSetAside.empty()) store->noteSetAside(storeSetAside);
    // The host records log lines for tests; a session keeps them in the program's log.
    log.install(options.verbose);
    if (!host.launch(app)) {
        std::cerr << "lumorra: the game could not start\n";
        return 1;
    }
    ScriptRunner runner(host, std::cout, std::cerr);
    runner.setSoundIdSource(std::move(soundIds));
    const int status = runner.run(script);
    engine::SettingsStore& settings = engine::Director::getInstance().getSettings();
    if (!settings.flush()) {
        std::cerr << "lumorra: could not save the game in " << storePath << ": "
                  << settings.lastError() << "\n";
        return 1;
    }
    return status;
}
