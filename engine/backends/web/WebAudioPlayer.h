#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Backends.h"

namespace engine {

// Sound through the browser's WebAudio: each file's bytes are decoded once (asynchronously,
// so preload() them at start), every play is its own buffer source with its own gain, so
// copies overlap; a looping play is background music, which pauses and resumes. Browsers
// start the audio context suspended until a user gesture: the host calls resumeContext()
// from inside its touch handlers.
class WebAudioPlayer : public AudioPlayer {
public:
    // Starts decoding the files (full paths in the preloaded file system).
    void preload(const std::vector<std::string>& paths);
    // `path` is a full path. A sound still being decoded plays once ready. Returns the play's
    // id, -1 when the file cannot be read.
    int play2d(const std::string& path, bool loop, float volume) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

    static void resumeContext();
    // The whole context (every sound) stops while the page is hidden, and goes on after.
    static void suspendContext();

private:
    // The name the decoded buffer has on the page's side; empty when unreadable.
    const std::string& load(const std::string& path);

    std::unordered_map<std::string, std::string> mKeys;
};

}  // namespace engine
