#pragma once

#include <optional>
#include <string>
#include <vector>

// A scripted session for the headless host: one command per line, `#` starts a comment.
//
//     wait S                    advance the simulated clock by S seconds (whole 1/60 s frames)
//     tap X Y                   finger down, one frame, finger up
//     drag X1 Y1 X2 Y2 [S]      down, moves over S seconds (default 0.2), up
//     down X Y / move X Y / up X Y
//     background / foreground   the application's going-away and coming-back sequences
//     screenshot FILE.png       the current frame, drawn in software at the frame size
//     dump                      one JSON line describing the running scene
//     quit                      as closing the window: background sequence, then the end
//
// Coordinates are window pixels, origin top left.
struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Drag,
        Down,
        Move,
        Up,
        Background,
        Foreground,
        Screenshot,
        Dump,
        Quit
    };
    Kind kind = Kind::Dump;
    int line = 0;                // 1-based line in the script
    std::vector<double> values;  // numbers in the order written; a drag always gets its time
    std::string file;            // screenshot target
};

class Script {
public:
    static constexpr double kDefaultDragSeconds = 0.2;

    // The whole script, or nothing with `error` = "line N: <what is wrong>".
    static std::optional<Script> parse(const std::string& text, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return mCommands; }

private:
    std::vector<ScriptCommand> mCommands;
};
