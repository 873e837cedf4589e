// The script mode's parser on fuzzed scripts: a script it accepts, written back out one
// command a line, parses again to the same commands; one it refuses names a line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/headless/Script.h"

namespace {

// Takes the input bytes as script text and checks Script::parse against itself. Accepted commands
// go through serialise, which gets each command word from nameOf, then through the parser again,
// and sameCommands compares the two lists. A refusal ends the run early, once its message has the
// expected start. A broken expectation goes to fail, which aborts so that the fuzzer keeps the
// input.
const char* nameOf(ScriptCommand::Kind kind) {
    using K = ScriptCommand::Kind;
    switch (kind) {
        case K::Wait:
            return "wait";
        case K::Tap:
            return "tap";
        case K::Drag:
            return "drag";
        case K::Down:
            return "down";
        case K::Move:
            return "move";
        case K::Up:
            return "up";
        case K::Background:
            return "background";
        case K::Foreground:
            return "foreground";
        case K::Screenshot:
            return "screenshot";
        case K::Dump:
            return "dump";
        case K::Quit:
            return "quit";
    }
    return "?";
}

// The commands written back as a script, numbers in full precision.
std::string serialise(const Script& script) {
    std::string out;
    for (const ScriptCommand& c : script.commands()) {
        out += nameOf(c.kind);
        // Only a screenshot has its file written, but sameCommands compares the file of every
        // kind, so a name held by another kind would show up as a difference.
        if (c.kind == ScriptCommand::Kind::Screenshot) out += " " + c.file;
        for (double v : c.values) {
            // 17 significant digits bring a finite double back exactly. The longest, such as
            // -1.7976931348623157e+308, takes 24 characters; with the blank and the terminator
            // that is 26 of the 40.
            char number[40];
            std::snprintf(number, sizeof number, " %.17g", v);
            out += number;
        }
        out += '\n';
    }
    return out;
}

bool sameCommands(const Script& a, const Script& b) {
    if (a.commands().size() != b.commands().size()) return false;
    for (size_t i = 0; i < a.commands().size(); ++i) {
        const ScriptCommand &x = a.commands()[i], &y = b.commands()[i];
        // The numbers are compared exactly, without a tolerance, so a NaN would count as a
        // difference even from itself.
        if (x.kind != y.kind || x.values != y.values || x.file != y.file) return false;
    }
    return true;
}

[[noreturn]] void fail(const char* what, const std::string& text, const std::string& more) {
    std::fprintf(stderr, "script: %s\n--- script\n%s\n--- %s\n", what, text.c_str(), more.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = Script::parse(text, error);
    if (!script) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (error.rfind("line ", 0) != 0) fail("a refusal that names no line", text, error);
        return 0;
    }
    const std::string written = serialise(*script);
    std::string again;
    const auto reparsed = Script::parse(written, again);
    if (!reparsed) fail("the written-back script is refused", written, again);
    if (!sameCommands(*script, *reparsed))
        fail("written back, it parses differently", text, written);
    return 0;
}
