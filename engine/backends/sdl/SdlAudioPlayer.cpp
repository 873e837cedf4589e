#include "engine/backends/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

bool SdlAudioPlayer::ensureDevice() {
    if (mTried) return mOpen;
    mTried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Audio: no audio device (%s); playing silently", SDL_GetError());
            return false;
        }
        mOwnsAudioSubsystem = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the mixer (%s); playing silently", Mix_GetError());
        Mix_Quit();
        if (mOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsAudioSubsystem = false;
        return false;
    }
    mChannels = Mix_AllocateChannels(kInitialChannels);
    mOpen = true;
    return true;
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (mMusic) Mix_FreeMusic(mMusic);
    for (auto& [path, chunk] : mChunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (mOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioPlayer::chunkFor(const std::string& path) {
    auto found = mChunks.find(path);
    if (found != mChunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) logOnce("Audio: cannot load " + path + ": " + Mix_GetError());
    mChunks[path] = chunk;  // an unreadable file is remembered, so it is tried (and logged) once
    return chunk;
}

int SdlAudioPlayer::play2d(const std::string& path, bool loop, float volume) {
    if (!ensureDevice()) return -1;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && mChannels < kMaxChannels) {
        // Every channel is busy: open more so that rapid plays still overlap.
        mChannels = Mix_AllocateChannels(std::min(mChannels * 2, kMaxChannels));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, int(std::lround(clamped * MIX_MAX_VOLUME)));
    return channel;
}

bool SdlAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    if (!ensureDevice()) return false;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logOnce("Audio: cannot load " + path + ": " + Mix_GetError());
        return false;
    }
    Mix_HaltMusic();
    if (mMusic) Mix_FreeMusic(mMusic);
    mMusic = music;
    return Mix_PlayMusic(mMusic, loop ? -1 : 1) == 0;
}

void SdlAudioPlayer::pauseBackgroundMusic() {
    if (mOpen) Mix_PauseMusic();
}

void SdlAudioPlayer::resumeBackgroundMusic() {
    if (mOpen) Mix_ResumeMusic();
}

}  // namespace engine
