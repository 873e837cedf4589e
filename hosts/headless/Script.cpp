/*
 * Turns script text into a list of checked commands. Each line is cut at its comment, its first
 * word is looked up in a table, its numbers are read and counted, and then it is tested against
 * the finger and background state that the earlier lines left behind. The first bad line ends the
 * parse, so a caller gets a whole script or none. Because the order of commands is settled here,
 * the code that plays them can index their numbers without checking again.
 */
#include "hosts/headless/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

// The shape of a command that takes only numbers. The screenshot command has no row because its
// argument is a file name, so parse() handles it before the lookup.
struct Grammar {
    const char* name;
    Kind kind;
    int minNumbers;
    int maxNumbers;
    const char* usage;
};

constexpr Grammar kGrammar[] = {
    {"wait", Kind::Wait, 1, 1, "wait S"},
    {"tap", Kind::Tap, 2, 2, "tap X Y"},
    {"drag", Kind::Drag, 4, 5, "drag X1 Y1 X2 Y2 [S]"},
    {"down", Kind::Down, 2, 2, "down X Y"},
    {"move", Kind::Move, 2, 2, "move X Y"},
    {"up", Kind::Up, 2, 2, "up X Y"},
    {"background", Kind::Background, 0, 0, "background"},
    {"foreground", Kind::Foreground, 0, 0, "foreground"},
    {"dump", Kind::Dump, 0, 0, "dump"},
    {"quit", Kind::Quit, 0, 0, "quit"},
};

// One day of simulated time is far more than any session needs; more is surely a typo.
constexpr double kMaxSeconds = 86400;

// The whole word must be a number: for "12px" strtod stops at the p, so `end` is not the end of
// the word and it is refused. strtod also reads "inf" and "nan", and turns 1e999 into infinity;
// the isfinite test refuses these, so the range checks in parse() meet ordinary values only.
std::optional<double> toNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Dropping \r here lets a script with Windows line ends parse like another, since getline removes
// only the \n.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A word of the script as an error message shows it: quoted, at most about 80 characters.
std::string quoted(const std::string& word) {
    // The length is tested before a byte is added, so a \xNN escape is shown whole or not at all.
    // A plain word of 100 letters shows its first 80, then the dots.
    constexpr size_t kShown = 80;
    std::string out = "'";
    for (char c : word) {
        if (out.size() > kShown) {
            out += "...";
            break;
        }
        out += Script::printable(std::string(1, c));
    }
    return out + "'";
}

bool endsWithPng(const std::string& file) {
    // A bare ".png" is refused too: there must be something in front of the extension.
    if (file.size() <= 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // tolower is undefined for a negative char, hence the cast, which matters for bytes from 0x80
    // up.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

std::string Script::printable(const std::string& text) {
    std::string out;
    // Bytes are taken as unsigned so that one above 0x7f gives two hex digits instead of a
    // sign-extended number: the UTF-8 letter é becomes \xc3\xa9, and a tab \x09. A backslash is
    // printable and stays as it is, so the result cannot be turned back into the input without
    // doubt.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(c));
            out += hex;
        }
    }
    return out;
}

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // These two flags replay what the commands so far would do. Down is refused in the background
    // and background is refused with the finger down, so both are never true together.
    bool fingerDown = false;
    bool inBackground = false;
    // Holds lineNumber by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A byte-order mark, as some editors write, is no command.
        if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        // Measured before the comment is cut off, so a long comment counts towards the limit as
        // well.
        if (raw.size() > kMaxLineLength) {
            return fail("longer than " + std::to_string(kMaxLineLength) + " characters");
        }
        // Without a '#', find gives npos and substr keeps the whole line. A file name cannot
        // contain '#': "screenshot a#1.png" is cut to "screenshot a" and then fails the .png test.
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string name;
        words >> name;

        ScriptCommand command;
        command.line = lineNumber;
        if (name == "screenshot") {
            command.kind = Kind::Screenshot;
            // The rest of the line is taken as one name, so spaces inside it survive: "screenshot
            // my shot.png" writes "my shot.png".
            command.file = trim(line.substr(name.size()));
            if (command.file.empty())
                return fail("screenshot needs a file name (screenshot FILE.png)");
            if (!endsWithPng(command.file)) {
                return fail("screenshot writes PNG files; the name must end in .png");
            }
            script.mCommands.push_back(command);
            continue;
        }

        const Grammar* grammar = nullptr;
        for (const Grammar& g : kGrammar) {
            if (name == g.name) grammar = &g;
        }
        if (!grammar) return fail("unknown command " + quoted(name));
        command.kind = grammar->kind;
        std::string word;
        // Words are converted before they are counted, so "tap 5 x" complains about 'x' and not
        // about the number of arguments.
        while (words >> word) {
            auto value = toNumber(word);
            if (!value) return fail(quoted(word) + " is not a number (" + grammar->usage + ")");
            command.values.push_back(*value);
        }
        const int count = int(command.values.size());
        // The fixed indexes into `values`, below and in ScriptRunner::execute(), rely on this
        // count.
        if (count < grammar->minNumbers || count > grammar->maxNumbers) {
            return fail(std::string("expected ") + grammar->usage);
        }
        switch (command.kind) {
            case Kind::Wait:
                if (command.values[0] < 0 || command.values[0] > kMaxSeconds) {
                    return fail("wait takes seconds from 0 to 86400");
                }
                break;
            case Kind::Drag:
                // Filling in the default here gives each drag five values, so the range check and
                // the runner can both read values[4].
                if (count == 4) command.values.push_back(kDefaultDragSeconds);
                if (command.values[4] <= 0 || command.values[4] > kMaxSeconds) {
                    return fail("a drag takes more than 0 and at most 86400 seconds");
                }
                // A drag presses and lifts the finger itself, as a tap does, so the same two
                // conditions apply.
                [[fallthrough]];
            case Kind::Tap:
                if (fingerDown)
                    return fail(std::string(grammar->name) + " while the finger is down");
                if (inBackground)
                    return fail(std::string(grammar->name) + " while in the background");
                break;
            case Kind::Down:
                if (fingerDown) return fail("down while the finger is already down");
                if (inBackground) return fail("down while in the background");
                fingerDown = true;
                break;
            case Kind::Move:
                if (!fingerDown) return fail("move without a finger down");
                break;
            case Kind::Up:
                if (!fingerDown) return fail("up without a finger down");
                fingerDown = false;
                break;
            case Kind::Background:
                if (fingerDown) return fail("background while the finger is down");
                if (inBackground) return fail("background while already in the background");
                inBackground = true;
                break;
            case Kind::Foreground:
                if (!inBackground) return fail("foreground while not in the background");
                inBackground = false;
                break;
            // Dump and quit are accepted in any state. Lines after a quit are still checked,
            // though the runner stops before them.
            default:
                break;
        }
        script.mCommands.push_back(command);
    }
    return script;
}

std::optional<std::string> Script::readFile(const std::string& name, std::string& error) {
    error.clear();
    // Standard input belongs to the process, which is why each close below leaves it open.
    const int fd = name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Opening a folder for reading can succeed and only the read would fail, so it is caught here
    // with a clearer message.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (fd != STDIN_FILENO) ::close(fd);
        error = "it is a folder";
        return std::nullopt;
    }
    // Read on only while the line is short enough: /dev/zero has no line end at all.
    std::string text;
    // Kept across chunks, so a line that spans two reads is counted in full.
    size_t lineLength = 0;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal arrived before any data did; nothing is lost by reading again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            lineLength = chunk[i] == '\n' ? 0 : lineLength + 1;
            if (lineLength > kMaxLineLength) {
                // Keeps the byte that broke the limit, so the last line is kMaxLineLength + 1
                // bytes long, and drops the rest of the chunk.
                text.append(chunk, size_t(i) + 1);
                if (fd != STDIN_FILENO) ::close(fd);
                return text;
            }
        }
        text.append(chunk, size_t(n));
    }
    if (fd != STDIN_FILENO) ::close(fd);
    // `error` was cleared on entry, so text here means a failed read, and what was read before it
    // is discarded.
    if (!error.empty()) return std::nullopt;
    return text;
}
