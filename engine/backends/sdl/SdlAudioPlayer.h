#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Backends.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL_mixer. Effects are decoded on first use and kept; each play takes a free
// mixing channel (more are opened when all are busy), so rapid plays overlap. Background
// music has its own channel that pauses and resumes with the application.
class SdlAudioPlayer : public AudioPlayer {
public:
    // The device is opened on the first play, so a session that plays nothing (or starts
    // muted) never waits for it. Without a device the player stays silent, logged once.
    SdlAudioPlayer() = default;
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    // `path` is a full path (callers resolve asset names through FileUtils). Returns the
    // mixing channel, -1 when the file is missing or not a sound.
    int play2d(const std::string& path, bool loop, float volume) override;
    // Starts `path` on the music channel, replacing what played there; false if unreadable.
    bool playBackgroundMusic(const std::string& path, bool loop);
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    size_t getCachedEffectCount() const { return mChunks.size(); }

    // Whether a device is open (opening it now if that was not tried yet).
    bool ensureDevice();

private:
    Mix_Chunk* chunkFor(const std::string& path);

    std::unordered_map<std::string, Mix_Chunk*> mChunks;  // nullptr: known to be unreadable
    Mix_Music* mMusic = nullptr;
    int mChannels = 0;
    bool mTried = false;
    bool mOpen = false;
    bool mOwnsAudioSubsystem = false;
};

}  // namespace engine
