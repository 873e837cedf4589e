/*
 * Hands file bytes from C++ to JavaScript, which keeps the decoded buffers, the waiting plays and
 * the looping sources in one object on Module. load() gives a path its key and starts the
 * decoding; play2d() passes that key on, and the page either starts a source at once or queues the
 * play until its buffer is there. Pausing the music stops its sources and resuming starts them
 * from the beginning, whereas suspending the context freezes every sound in place. Until a first
 * decode has created the context, the other page functions return without doing anything.
 */
#include "engine/backends/web/WebAudioPlayer.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace {

// The page's side: Module.lumorraAudio = {context, buffers (decoded), pending (plays waiting
// for their buffer), music (looping sources), plays (count, for tests)}.
// clang-format off
EM_JS(void, lumorra_audio_decode, (const char* key, const unsigned char* data, int size), {
  const a = Module.lumorraAudio || (Module.lumorraAudio = {
    context: null, buffers: {}, pending: {}, music: [], plays: 0, failed: []
  });
  if (!a.context) {
    const Context = window.AudioContext || window.webkitAudioContext;
    // Without WebAudio the context stays null, so plays are silent, though play2d() still hands
    // out ids for files it could read.
    if (!Context) return;
    a.context = new Context();
  }
  const name = UTF8ToString(key);
  a.pending[name] = a.pending[name] || [];
  a.context.decodeAudioData(HEAPU8.slice(data, data + size).buffer).then((buffer) => {
    a.buffers[name] = buffer;
    for (const p of a.pending[name]) Module.lumorraAudioStart(name, p.loop, p.volume);
    delete a.pending[name];
  }, (e) => { a.failed.push(name); delete a.pending[name]; console.error("sound " + name, e); });
  if (!Module.lumorraAudioStart) {
    // A WebAudio source can be started only once, so each play builds a new one around the shared
    // buffer.
    Module.lumorraAudioStart = (name, loop, volume) => {
      const ctx = a.context;
      const source = ctx.createBufferSource();
      source.buffer = a.buffers[name];
      source.loop = !!loop;
      const gain = ctx.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(ctx.destination);
      source.start();
      if (loop) a.music.push({name, volume, source});
      a.plays++;
    };
  }
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_audio_play, (const char* key, int loop, float volume), {
  const a = Module.lumorraAudio;
  if (!a || !a.context) return;
  const name = UTF8ToString(key);
  if (a.buffers[name]) Module.lumorraAudioStart(name, loop, volume);
  else if (a.pending[name]) a.pending[name].push({loop, volume});
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_audio_music, (int play), {
  const a = Module.lumorraAudio;
  if (!a || !a.context) return;
  const tracks = a.music;
  a.music = [];
  for (const t of tracks) {
    if (play) {
      // A track with a source is already playing; keeping it as it is stops a repeated resume from
      // starting a second copy.
      if (t.source) { a.music.push(t); continue; }
      Module.lumorraAudioStart(t.name, 1, t.volume);
    } else {
      // A stopped source cannot start again, so only name and volume are kept. A second pause
      // finds null here and stops nothing.
      if (t.source) t.source.stop();
      a.music.push({name: t.name, volume: t.volume, source: null});
    }
  }
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_audio_context, (int run), {
  const a = Module.lumorraAudio;
  if (!a || !a.context) return;
  if (run && a.context.state !== "running") a.context.resume();
  if (!run && a.context.state === "running") a.context.suspend();
});
// clang-format on

}  // namespace

namespace engine {

const std::string& WebAudioPlayer::load(const std::string& path) {
    auto it = mKeys.find(path);
    if (it != mKeys.end()) return it->second;
    std::string key;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        log("Audio: cannot read %s", path.c_str());
    } else {
        key = path;
        lumorra_audio_decode(key.c_str(), bytes.data(), int(bytes.size()));
    }
    // An unreadable or empty file is stored too, with an empty key, so it is logged once and not
    // read again. References into an unordered_map survive rehashing, so the returned one outlasts
    // later loads.
    return mKeys.emplace(path, key).first->second;
}

void WebAudioPlayer::preload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) load(path);
}

int WebAudioPlayer::play2d(const std::string& path, bool loop, float volume) {
    static int nextId = 1;
    const std::string& key = load(path);
    if (key.empty()) return -1;
    lumorra_audio_play(key.c_str(), loop ? 1 : 0, volume);
    return nextId++;
}

void WebAudioPlayer::pauseBackgroundMusic() { lumorra_audio_music(0); }
void WebAudioPlayer::resumeBackgroundMusic() { lumorra_audio_music(1); }
void WebAudioPlayer::resumeContext() { lumorra_audio_context(1); }
void WebAudioPlayer::suspendContext() { lumorra_audio_context(0); }

}  // namespace engine
