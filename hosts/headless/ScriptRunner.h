#pragma once

#include <functional>
#include <iosfwd>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "hosts/headless/Script.h"

class HeadlessHost;

// Plays a parsed script on a headless host, one simulated 1/60 s frame at a time, so a
// session replays exactly for a given seed.
class ScriptRunner {
public:
    ScriptRunner(HeadlessHost& host, std::ostream& out, std::ostream& err);

    // Where `dump` takes the ids of the sounds started since the previous dump (the game's
    // sound player); without one the list is empty.
    void setSoundIdSource(std::function<std::vector<int>()> source) {
        mSoundIds = std::move(source);
    }

    // Runs until the script ends, `quit` or the game ends itself. Returns the exit status:
    // 0, or 1 when a command could not be carried out (its line is reported on `err`).
    int run(const Script& script);

    // What `dump` prints: {"scene": name, ...the scene's own fields..., "sounds": [ids]}.
    nlohmann::json dump();

    bool hasQuit() const { return mQuit; }

private:
    bool frames(long count);  // false once the engine ended
    engine::Vec2 toDesign(double x, double y) const;
    bool execute(const ScriptCommand& command);

    HeadlessHost& mHost;
    std::ostream& mOut;
    std::ostream& mErr;
    std::function<std::vector<int>()> mSoundIds;
    bool mInBackground = false;
    bool mQuit = false;
    bool mFailed = false;
};
