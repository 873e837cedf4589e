// The game in a browser page: the engine's services on the web backends, then the loop on
// the page's animation frames (main() returns; the page keeps the program running).
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Sound.h"
#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/backends/web/BrowserFontRasteriser.h"
#include "engine/backends/web/KvvfsStore.h"
#include "engine/backends/web/StbImageDecoder.h"
#include "engine/backends/web/WebAudioPlayer.h"
#include "hosts/web/Page.h"
#include "hosts/web/StoreStatus.h"
#include "hosts/web/WebHost.h"

namespace {

// Where the build's --preload-file puts the asset folder.
constexpr const char* kAssetRoot = "/assets";

// ?seed=N as on the desktop's --seed: a whole number from 0 to 4294967295.
std::optional<unsigned> seedFromPage() {
    const std::string text = page::queryParameter("seed");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > 0xffffffffULL) return std::nullopt;
    return unsigned(value);
}

std::vector<std::string> soundFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(kAssetRoot) + "/sounds", ec)) {
        if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
    }
    return files;
}

AppDelegate& application() {
    static AppDelegate app;  // lives on after main() returns, as the loop does
    return app;
}

}  // namespace

int main() {
    auto& director = engine::Director::getInstance();
    std::error_code ec;
    if (!std::filesystem::is_directory(kAssetRoot, ec)) {
        page::showMessage(
            "Lumorra's pictures and sounds did not load. Reload the page to try again.");
        return 1;
    }
    director.getFileUtils().setAssetRoot(kAssetRoot);

    engine::KvvfsStoreResult opened = engine::openKvvfsStore();
    storeStatus().kept = opened.store != nullptr;
    storeStatus().setAside = opened.setAside;
    storeStatus().error = opened.error;
    if (opened.store) {
        director.setSettings(std::move(opened.store));
    } else {
        engine::log("Settings: %s; the game is kept in memory only", opened.error.c_str());
        page::showToast("This browser keeps no storage for this page: progress will not be kept.");
    }

    director.setImageDecoder(std::make_unique<engine::StbImageDecoder>());
    director.setFontRasteriser(std::make_unique<engine::BrowserFontRasteriser>());
    const bool mute = page::queryParameter("mute") == "1";
    Sound::getInstance().setSoundOff(mute);
    if (!mute) {
        auto audio = std::make_unique<engine::WebAudioPlayer>();
        audio->preload(soundFiles());
        director.setAudio(std::move(audio));
    }
    director.setLaunchSeed(seedFromPage());
    return WebHost::start(application()) ? 0 : 1;
}
