/*
 * Plays parsed commands in order on the host, turning each into touches, frames, application calls
 * or output. The runner steps frames only for wait, tap and drag; the other commands act at the
 * current moment of the simulated clock. Script positions are window pixels and are converted to
 * design units just before each touch. A command that returns false ends the session, and only a
 * recorded failure makes the exit status 1.
 */
#include "hosts/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "hosts/headless/HeadlessHost.h"

namespace {
// Turns script seconds into frames, so it has to agree with the length of the host's step.
constexpr double kFramesPerSecond = 60.0;
}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, std::ostream& out, std::ostream& err)
    : mHost(host), mOut(out), mErr(err) {}

// The engine is asked before each step, so none is made after it ended, and once more at the end,
// which covers an end during the last step and a count of 0.
bool ScriptRunner::frames(long count) {
    auto& director = engine::Director::getInstance();
    for (long i = 0; i < count; ++i) {
        if (director.isEnded()) return false;
        mHost.step();
    }
    return !director.isEnded();
}

// Without a view there is nothing to scale by, and the pixels pass through unchanged.
engine::Vec2 ScriptRunner::toDesign(double x, double y) const {
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    if (!view) return engine::Vec2(float(x), float(y));
    return view->windowToDesign(engine::Vec2(float(x), float(y)));
}

nlohmann::json ScriptRunner::dump() {
    nlohmann::json out = nlohmann::json::object();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene) {
        scene->describe(out);
        // Written after describe(), so the name replaces a "scene" field the scene may have set
        // itself.
        out["scene"] = scene->getSceneName();
    } else {
        out["scene"] = nullptr;
    }
    out["sounds"] = mSoundIds ? mSoundIds() : std::vector<int>();
    return out;
}

// False means stop playing: the engine ended, a command failed or the script quit. The values are
// indexed unchecked because Script::parse() fixed their number.
bool ScriptRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    const std::vector<double>& v = command.values;
    switch (command.kind) {
        case Kind::Wait:
            // Rounds to the nearest frame: 0.25 s is 15 frames, while 0.008 s is 0.48 of one and
            // steps none.
            return frames(std::lround(v[0] * kFramesPerSecond));
        case Kind::Tap:
            mHost.touchDown(toDesign(v[0], v[1]));
            if (!frames(1)) return false;
            mHost.touchUp(toDesign(v[0], v[1]));
            return true;
        case Kind::Drag: {
            // A very short drag rounds to 0 frames; raising it to 1 still gives it a frame and a
            // move to its end.
            const long steps = std::max(1L, std::lround(v[4] * kFramesPerSecond));
            mHost.touchDown(toDesign(v[0], v[1]));
            for (long i = 1; i <= steps; ++i) {
                // The frame comes before the move, so the press is seen at its starting point
                // first. With 12 steps from x = 100 to 220 the moves go to 110, 120 and so on up
                // to 220, and the finger lifts there without a further frame.
                if (!frames(1)) return false;
                const double t = double(i) / double(steps);
                mHost.touchMove(toDesign(v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t));
            }
            mHost.touchUp(toDesign(v[2], v[3]));
            return true;
        }
        case Kind::Down:
            mHost.touchDown(toDesign(v[0], v[1]));
            return true;
        case Kind::Move:
            mHost.touchMove(toDesign(v[0], v[1]));
            return true;
        case Kind::Up:
            mHost.touchUp(toDesign(v[0], v[1]));
            return true;
        case Kind::Background:
            mHost.background();
            mInBackground = true;
            return true;
        case Kind::Foreground:
            mHost.foreground();
            mInBackground = false;
            return true;
        case Kind::Screenshot: {
            auto& director = engine::Director::getInstance();
            const engine::View* view = director.getOpenGLView();
            const engine::Size frame = view ? view->getFrameSize() : engine::Size(720, 1280);
            const engine::Size design =
                view ? view->getDesignResolutionSize() : engine::Size(720, 1280);
            engine::DrawList list;
            director.buildDrawList(list);
            std::string error;
            if (!engine::saveScreenshot(list, design, int(std::lround(frame.width)),
                                        int(std::lround(frame.height)), command.file, error)) {
                // The error text may carry bytes from the script's file name, so it is made
                // printable first.
                mErr << "line " << command.line << ": " << Script::printable(error) << '\n';
                mFailed = true;
                return false;
            }
            return true;
        }
        case Kind::Dump:
            // Flushed at once, so a program reading the output through a pipe gets the line while
            // the session goes on.
            mOut << dump().dump() << '\n' << std::flush;
            return true;
        case Kind::Quit:
            // Closing the window: the game in progress is saved as when going away.
            if (!mInBackground) mHost.background();
            mQuit = true;
            return false;
    }
    return true;
}

int ScriptRunner::run(const Script& script) {
    for (const ScriptCommand& command : script.commands()) {
        if (!execute(command)) break;
        // execute() notices an ended engine only in commands that step frames; this catches an end
        // during a touch or another call.
        if (engine::Director::getInstance().isEnded()) break;
    }
    return mFailed ? 1 : 0;
}
