#include "app/Sound.h"

#include <array>

#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

constexpr std::array<const char*, 8> kSoundFiles = {
    "sounds/_click.mp3", "sounds/_gameover.mp3", "sounds/_win.mp3",      "sounds/_jump.mp3",
    "sounds/_coins.mp3", "sounds/_fail.mp3",     "sounds/_rolation.mp3", "sounds/_next.mp3",
};

}  // namespace

void Sound::startSound(int id) {
    if (getSoundOff()) return;
    if (id < 0 || id >= static_cast<int>(kSoundFiles.size())) return;
    auto& director = engine::Director::getInstance();
    const std::string path = director.getFileUtils().fullPathForFilename(kSoundFiles[id]);
    director.getAudio().play2d(path, false, 1.0f);
    // Only the script mode's dump takes the list; a window session never does, so the list
    // keeps the newest ids only instead of growing for as long as the game is played.
    if (mStarted.size() >= kKeptIds)
        mStarted.erase(mStarted.begin(), mStarted.begin() + kKeptIds / 2);
    mStarted.push_back(id);
}

std::vector<int> Sound::takeStartedIds() {
    std::vector<int> ids;
    ids.swap(mStarted);
    return ids;
}
