/*
 * Plays sound effects and one music track through SDL_mixer functions looked up at run time. Both
 * kinds of play first go through ensureDevice, which makes a single attempt to bring up the audio
 * subsystem, the library and the device, and remembers the outcome. Code that runs after it uses
 * mixer() without a null check, which holds because mOpen is set only once the library has loaded.
 * Effects stay cached by path until destruction, while a newly loaded music track replaces the one
 * before.
 */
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

// SDL_mixer and its codec libraries (a dozen of them) are loaded when the first sound plays,
// never at start-up and never in a muted session.
struct Mixer {
    // decltype takes the type from the header without evaluating the address, so these fields
    // create no link-time reference to the library.
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_LoadMUS) loadMus = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
};

template <class F>
bool bind(void* library, const char* name, F& out) {
    // A missing symbol gives nullptr and false, which ends the && chain in mixer(), so
    // SDL_GetError still describes that symbol.
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

// The library once loaded, or nullptr (logged) when it cannot be.
const Mixer* mixer() {
    // The static's initialiser runs once, so a failure is remembered as well. After a successful
    // load the library is never unloaded, which keeps the pointers in m valid.
    static const Mixer* loaded = []() -> const Mixer* {
        void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!library) {
            log("Audio: no sound library (%s); playing silently", SDL_GetError());
            return nullptr;
        }
        static Mixer m;
        const bool ok = bind(library, "Mix_Init", m.init) && bind(library, "Mix_Quit", m.quit) &&
                        bind(library, "Mix_OpenAudio", m.openAudio) &&
                        bind(library, "Mix_CloseAudio", m.closeAudio) &&
                        bind(library, "Mix_AllocateChannels", m.allocateChannels) &&
                        bind(library, "Mix_HaltChannel", m.haltChannel) &&
                        bind(library, "Mix_HaltMusic", m.haltMusic) &&
                        bind(library, "Mix_FreeMusic", m.freeMusic) &&
                        bind(library, "Mix_FreeChunk", m.freeChunk) &&
                        bind(library, "Mix_LoadWAV_RW", m.loadWavRw) &&
                        bind(library, "Mix_PlayChannelTimed", m.playChannelTimed) &&
                        bind(library, "Mix_Volume", m.volume) &&
                        bind(library, "Mix_LoadMUS", m.loadMus) &&
                        bind(library, "Mix_PlayMusic", m.playMusic) &&
                        bind(library, "Mix_PauseMusic", m.pauseMusic) &&
                        bind(library, "Mix_ResumeMusic", m.resumeMusic);
        if (!ok) {
            log("Audio: the sound library lacks a function (%s); playing silently", SDL_GetError());
            return nullptr;
        }
        return &m;
    }();
    return loaded;
}
}  // namespace

bool SdlAudioPlayer::ensureDevice() {
    if (mTried) return mOpen;
    // Set before any step can fail, so a failed attempt is final and later plays return at once.
    mTried = true;
    // If audio was already initialised elsewhere, ownership stays false and this class never shuts
    // it down.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Audio: no audio device (%s); playing silently", SDL_GetError());
            return false;
        }
        mOwnsAudioSubsystem = true;
    }
    const Mixer* mix = mixer();
    if (!mix) {
        if (mOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsAudioSubsystem = false;
        return false;
    }
    mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound.
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Mix_GetError is a macro for SDL_GetError, so it works without an entry in Mixer.
        log("Audio: cannot open the mixer (%s); playing silently", Mix_GetError());
        mix->quit();
        if (mOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsAudioSubsystem = false;
        return false;
    }
    mChannels = mix->allocateChannels(kInitialChannels);
    mOpen = true;
    return true;
}

SdlAudioPlayer::~SdlAudioPlayer() {
    // When the device never opened, ensureDevice has already undone its own steps and no chunk or
    // music was loaded.
    if (!mOpen) return;
    const Mixer* mix = mixer();
    // Playback stops before the data it reads is freed, and the device closes before the subsystem
    // beneath it goes.
    mix->haltChannel(-1);
    mix->haltMusic();
    if (mMusic) mix->freeMusic(mMusic);
    for (auto& [path, chunk] : mChunks) {
        if (chunk) mix->freeChunk(chunk);
    }
    mix->closeAudio();
    mix->quit();
    if (mOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioPlayer::chunkFor(const std::string& path) {
    auto found = mChunks.find(path);
    if (found != mChunks.end()) return found->second;
    // Needs an open device, since samples are converted to its format on loading. The final 1
    // hands the file stream to SDL_mixer to close.
    Mix_Chunk* chunk = mixer()->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) logOnce("Audio: cannot load " + path + ": " + Mix_GetError());
    mChunks[path] = chunk;  // an unreadable file is remembered, so it is tried (and logged) once
    return chunk;
}

int SdlAudioPlayer::play2d(const std::string& path, bool loop, float volume) {
    if (!ensureDevice()) return -1;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return -1;
    const Mixer* mix = mixer();
    // Channel -1 picks a free one, loop count 0 plays once and -1 repeats forever; the last -1
    // sets no time limit.
    int channel = mix->playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 && mChannels < kMaxChannels) {
        // Every channel is busy: open more so that rapid plays still overlap.
        mChannels = mix->allocateChannels(std::min(mChannels * 2, kMaxChannels));
        channel = mix->playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    // With all 64 channels busy the new sound is dropped and nothing playing is cut off.
    if (channel < 0) return -1;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // A channel keeps its volume between sounds, so each play sets it again: 0.5 becomes 64 of
    // 128.
    mix->volume(channel, int(std::lround(clamped * MIX_MAX_VOLUME)));
    return channel;
}

bool SdlAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    if (!ensureDevice()) return false;
    const Mixer* mix = mixer();
    // Loaded before the old track is touched, so an unreadable file leaves the current music
    // playing.
    Mix_Music* music = mix->loadMus(path.c_str());
    if (!music) {
        logOnce("Audio: cannot load " + path + ": " + Mix_GetError());
        return false;
    }
    mix->haltMusic();
    if (mMusic) mix->freeMusic(mMusic);
    mMusic = music;
    return mix->playMusic(mMusic, loop ? -1 : 1) == 0;
}

void SdlAudioPlayer::pauseBackgroundMusic() {
    // Tests mOpen instead of calling ensureDevice, so pausing never opens a device.
    if (mOpen) mixer()->pauseMusic();
}

void SdlAudioPlayer::resumeBackgroundMusic() {
    if (mOpen) mixer()->resumeMusic();
}

}  // namespace engine
