/*
 * Turns an effect's name into mono samples, and packs samples into an MP3 file. A table lookup
 * gives the recipe, its FM voices and filtered noise bursts are summed into one buffer, and the
 * finished mix is scaled to a common peak. Encoding is a separate step that takes ready samples
 * and knows nothing of effects.
 */
#include "tools/assetgen/Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "tools/assetgen/Paint.h"

namespace assetgen {

namespace {

// One FM voice: a carrier swept from `freq` to `freqEnd`, a modulator at `ratio` times the
// carrier whose depth decays with the note, a short attack and an exponential decay.
struct Voice {
    // The recipes fill these fields by position, so their order must stay. Times are in seconds;
    // length, freq, attack and decay must not be zero, as renderVoice divides by them.
    double start, length, freq, freqEnd, amp;
    double ratio = 2.0, index = 0.0;
    double attack = 0.004, decay = 0.15;
};

struct NoiseBurst {
    double start, length, amp;
    double cutoffHz, decay;
};

struct Effect {
    double seconds;
    std::vector<Voice> voices;
    std::vector<NoiseBurst> noise;
};

// Fades of a few milliseconds at both ends keep every note free of clicks.
double edgeFade(double t, double length) {
    // At 3 ms the gain is 0.5. A voice with a 1 ms attack still needs these 6 ms to open fully,
    // since renderVoice multiplies both.
    const double fade = 0.006;
    return std::clamp(std::min(t / fade, (length - t) / fade), 0.0, 1.0);
}

void renderVoice(std::vector<float>& out, const Voice& v) {
    const int first = static_cast<int>(v.start * kSampleRate);
    const int count = static_cast<int>(v.length * kSampleRate);
    double phase = 0, modPhase = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The glide is even in pitch, not in hertz: from 420 to 980 Hz the halfway point is about
        // 642 Hz. Equal ends give a steady note.
        const double f = v.freq * std::pow(v.freqEnd / v.freq, t / v.length);
        const double env =
            std::min(1.0, t / v.attack) * std::exp(-t / v.decay) * edgeFade(t, v.length);
        // Phases are summed sample by sample; frequency times time would give the wrong pitch
        // while f is moving.
        phase += 2 * M_PI * f / kSampleRate;
        modPhase += 2 * M_PI * f * v.ratio / kSampleRate;
        // The modulator fades faster than the loudness, so a note starts bright and ends closer to
        // a plain sine.
        const double mod = v.index * std::exp(-t / (v.decay * 0.6)) * std::sin(modPhase);
        out[first + i] += static_cast<float>(v.amp * env * std::sin(phase + mod));
    }
}

void renderNoise(std::vector<float>& out, const NoiseBurst& n, unsigned seed) {
    Noise rng(seed);
    const int first = static_cast<int>(n.start * kSampleRate);
    const int count = static_cast<int>(n.length * kSampleRate);
    // Coefficient of a one-pole low-pass: a cutoff of 5000 Hz gives about 0.51, 1800 Hz about
    // 0.23.
    const double a = 1.0 - std::exp(-2 * M_PI * n.cutoffHz / kSampleRate);
    double low = 0, band = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double white = rng.next() * 2 - 1;
        // The second filter smooths the output of the first; their difference below keeps a band
        // around the cutoff and drops the rumble underneath.
        low += a * (white - low);
        band += a * (low - band);
        const double env = std::exp(-t / n.decay) * edgeFade(t, n.length);
        out[first + i] += static_cast<float>(n.amp * env * (low - band) * 4.0);
    }
}

// Amplitudes matter only relative to each other within one effect, because synthesiseEffect
// rescales the sum. Notes must end within the total length or they are cut: the win chord starts
// at 0.33 s and lasts 0.52 s, just filling 0.85 s.
Effect effect(const std::string& name) {
    // Notes (Hz): C5 523.25, E5 659.26, G5 783.99, C6 1046.5, E6 1318.5, G4 392, E4 329.63,
    // C4 261.63, B5 987.77.
    if (name == "_click")
        return {0.12,
                {{0, 0.08, 1900, 1500, 0.6, 1.5, 1.2, 0.001, 0.018}},
                {{0, 0.03, 0.5, 5000, 0.006}}};
    if (name == "_jump") return {0.22, {{0, 0.2, 420, 980, 0.8, 2.0, 0.8, 0.003, 0.08}}, {}};
    if (name == "_win")
        return {0.85,
                {{0.00, 0.30, 523.25, 523.25, 0.5, 3.0, 1.6, 0.004, 0.18},
                 {0.11, 0.30, 659.26, 659.26, 0.5, 3.0, 1.6, 0.004, 0.18},
                 {0.22, 0.30, 783.99, 783.99, 0.5, 3.0, 1.6, 0.004, 0.18},
                 {0.33, 0.52, 1046.5, 1046.5, 0.55, 3.0, 1.8, 0.004, 0.26},
                 {0.33, 0.52, 783.99, 783.99, 0.35, 2.0, 0.8, 0.004, 0.26},
                 {0.33, 0.52, 659.26, 659.26, 0.30, 2.0, 0.8, 0.004, 0.26}},
                {}};
    if (name == "_gameover")
        return {0.85,
                {{0.00, 0.30, 392.0, 392.0, 0.6, 1.0, 1.2, 0.01, 0.2},
                 {0.22, 0.30, 329.63, 329.63, 0.6, 1.0, 1.2, 0.01, 0.2},
                 {0.44, 0.41, 261.63, 247.0, 0.7, 1.0, 1.4, 0.01, 0.24}},
                {}};
    if (name == "_coins")
        return {0.5,
                {{0.00, 0.20, 987.77, 987.77, 0.5, 3.5, 2.0, 0.002, 0.07},
                 {0.08, 0.40, 1318.5, 1318.5, 0.55, 3.5, 2.0, 0.002, 0.14}},
                {}};
    if (name == "_fail")
        return {0.6,
                {{0.00, 0.22, 220, 200, 0.6, 1.0, 2.5, 0.005, 0.12},
                 {0.20, 0.38, 185, 150, 0.65, 1.0, 2.5, 0.005, 0.16}},
                {}};
    if (name == "_rolation")
        return {
            0.45, {{0, 0.42, 300, 700, 0.35, 0.5, 0.6, 0.05, 0.25}}, {{0, 0.42, 0.6, 1800, 0.2}}};
    if (name == "_next")
        return {0.36,
                {{0.00, 0.16, 659.26, 659.26, 0.5, 2.0, 1.0, 0.003, 0.07},
                 {0.09, 0.26, 987.77, 987.77, 0.5, 2.0, 1.0, 0.003, 0.1}},
                {}};
    // Zero seconds makes an empty buffer, so a name without a recipe raises no error.
    return {0, {}, {}};
}

}  // namespace

const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = {"_click", "_gameover", "_win",      "_jump",
                                                   "_coins", "_fail",     "_rolation", "_next"};
    return names;
}

std::vector<float> synthesiseEffect(const std::string& name) {
    const Effect e = effect(name);
    std::vector<float> out(static_cast<size_t>(e.seconds * kSampleRate), 0.0f);
    for (const Voice& v : e.voices) renderVoice(out, v);
    unsigned seed = 9001u;
    for (const NoiseBurst& n : e.noise) renderNoise(out, n, seed++);
    // Leave headroom: the peak sits at about -3.5 dBFS so the decoded MP3 never clips.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // An empty or silent buffer has no peak to divide by and stays as it is.
    if (peak > 0)
        for (float& s : out) s *= 0.67f / peak;
    return out;
}

bool writeMp3(const std::vector<float>& samples, const std::string& path) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    // Takes up the settings made above, so they must all come before it.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    // LAME's worst case is 1.25 times the sample count plus 7200 bytes; the other 8192 leave room
    // for the flush. 4000 samples get 20392 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    int n = lame_encode_buffer(gf, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    // The encoder holds samples back until a frame is full; the flush pads and emits the rest,
    // placed right behind the first n bytes.
    const int tail = lame_encode_flush(gf, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    lame_close(gf);
    if (tail < 0) return false;
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), n + tail);
    // Closing before the test pushes buffered bytes out, so a write that fails this late is still
    // reported.
    out.close();
    if (!out) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace assetgen
