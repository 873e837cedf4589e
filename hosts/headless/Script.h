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
    // No command needs a longer line (a screenshot's path included); a longer one is refused.
    static constexpr size_t kMaxLineLength = 8192;

    // The whole script, or nothing with `error` = "line N: <what is wrong>". A leading
    // UTF-8 byte-order mark is skipped; error messages quote at most about 80 characters of
    // the script, control and other non-ASCII bytes as \xNN.
    static std::optional<Script> parse(const std::string& text, std::string& error);

    // A script file's text ("-": standard input), read no further than the first line
    // longer than kMaxLineLength, which parse() then refuses. Nothing when the file cannot
    // be opened or read, or is a folder (`error` then says why, or is empty when it could
    // not be opened).
    static std::optional<std::string> readFile(const std::string& name, std::string& error);

    // `text` with every byte that is not printable ASCII written as \xNN, so that a
    // terminal shows what a script wrote and nothing its bytes would make it do.
    static std::string printable(const std::string& text);

    const std::vector<ScriptCommand>& commands() const { return mCommands; }

private:
    std::vector<ScriptCommand> mCommands;
};
