/*
 * Checks the script parser alone, without running any command. Good scripts must yield commands
 * with their kind, line, numbers and file name; bad ones must yield nothing and one exact message
 * naming the line. The tables hold whole messages, so a change of wording in the parser has to be
 * made here too. The last test covers odd bytes and lengths, which must neither reach a message
 * raw nor make it long.
 */
#include "hosts/headless/Script.h"

#include <gtest/gtest.h>

using Kind = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommand) {
    std::string error;
    const auto script = Script::parse(
        "# a session\n"
        "wait 1.5\n"
        "tap 10 20   # first card\n"
        "drag 1 2 3 4\n"
        "drag 1 2 3 4 0.5\n"
        "\n"
        "down 5 6\n"
        "move 7 8\n"
        "up 9 10\n"
        "background\n"
        "foreground\n"
        "screenshot out/My Shot.PNG\n"
        "dump\r\n"
        "   quit\n",
        error);
    ASSERT_TRUE(script) << error;
    struct Expected {
        Kind kind;
        int line;
        std::vector<double> values;
    };
    const Expected expected[] = {
        {Kind::Wait, 2, {1.5}},
        {Kind::Tap, 3, {10, 20}},
        {Kind::Drag, 4, {1, 2, 3, 4, 0.2}},
        {Kind::Drag, 5, {1, 2, 3, 4, 0.5}},
        {Kind::Down, 7, {5, 6}},
        {Kind::Move, 8, {7, 8}},
        {Kind::Up, 9, {9, 10}},
        {Kind::Background, 10, {}},
        {Kind::Foreground, 11, {}},
        {Kind::Screenshot, 12, {}},
        {Kind::Dump, 13, {}},
        {Kind::Quit, 14, {}},
    };
    // Must stop the test on a mismatch, since the loop and the index 9 below rely on the size.
    ASSERT_EQ(script->commands().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ScriptCommand& c = script->commands()[i];
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.line, expected[i].line) << i;
        EXPECT_EQ(c.values, expected[i].values) << i;
    }
    // The name keeps its space and its capitals, and the .PNG ending is accepted in either case.
    EXPECT_EQ(script->commands()[9].file, "out/My Shot.PNG");
}

TEST(Script, EmptyAndCommentOnlyScriptsAreFine) {
    std::string error;
    // No commands is still a valid script, which the caller must be able to tell from a failed
    // parse.
    for (const char* text : {"", "\n\n", "# nothing\n   # at all"}) {
        auto script = Script::parse(text, error);
        ASSERT_TRUE(script) << text;
        EXPECT_TRUE(script->commands().empty());
    }
}

TEST(Script, MalformedLinesNameTheLineAndTheFault) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The order of the checks shows in the messages. Words are read as numbers before they are
    // counted, so "dump now" complains about 'now' and "quit 1" about the form. Likewise "tap 1,2"
    // is one bad word, not a missing one. A wait may be 0 but a drag may not, and 1e9 is a number
    // that is merely out of range.
    const Case cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"dump\nTap 1 2", "line 2: unknown command 'Tap'"},
        {"wait", "line 1: expected wait S"},
        {"wait 1 2", "line 1: expected wait S"},
        {"wait soon", "line 1: 'soon' is not a number (wait S)"},
        {"wait -1", "line 1: wait takes seconds from 0 to 86400"},
        {"wait 1e9", "line 1: wait takes seconds from 0 to 86400"},
        {"wait nan", "line 1: 'nan' is not a number (wait S)"},
        {"wait inf", "line 1: 'inf' is not a number (wait S)"},
        {"tap 1", "line 1: expected tap X Y"},
        {"tap 1 2 3", "line 1: expected tap X Y"},
        {"tap 1 2x", "line 1: '2x' is not a number (tap X Y)"},
        {"tap 1,2", "line 1: '1,2' is not a number (tap X Y)"},
        {"drag 1 2 3", "line 1: expected drag X1 Y1 X2 Y2 [S]"},
        {"drag 1 2 3 4 5 6", "line 1: expected drag X1 Y1 X2 Y2 [S]"},
        {"drag 1 2 3 4 0", "line 1: a drag takes more than 0 and at most 86400 seconds"},
        {"drag 1 2 3 4 -1", "line 1: a drag takes more than 0 and at most 86400 seconds"},
        {"down 1", "line 1: expected down X Y"},
        {"move 1 2 3", "line 1: expected move X Y"},
        {"up", "line 1: expected up X Y"},
        {"dump now", "line 1: 'now' is not a number (dump)"},
        {"quit 1", "line 1: expected quit"},
        {"background 2", "line 1: expected background"},
        {"screenshot", "line 1: screenshot needs a file name (screenshot FILE.png)"},
        {"screenshot shot.jpg", "line 1: screenshot writes PNG files; the name must end in .png"},
        {"screenshot .png", "line 1: screenshot writes PNG files; the name must end in .png"},
        // The finger and the window have a state; commands that cannot happen in it are
        // script mistakes, reported before anything runs.
        {"move 1 2", "line 1: move without a finger down"},
        {"up 1 2", "line 1: up without a finger down"},
        {"down 1 2\ndown 3 4", "line 2: down while the finger is already down"},
        {"down 1 2\ntap 3 4", "line 2: tap while the finger is down"},
        {"down 1 2\ndrag 1 2 3 4", "line 2: drag while the finger is down"},
        {"down 1 2\nbackground", "line 2: background while the finger is down"},
        {"background\nbackground", "line 2: background while already in the background"},
        {"foreground", "line 1: foreground while not in the background"},
        {"background\ntap 1 2", "line 2: tap while in the background"},
        {"background\ndown 1 2", "line 2: down while in the background"},
        {"# fine\nwait 1\n\nwait x", "line 4: 'x' is not a number (wait S)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(Script, OutsideBytesAreBoundedAndQuotedHarmlessly) {
    struct Case {
        const char* name;
        std::string script;
        std::string error;  // empty: the script parses
    };
    // Long enough to need shortening in a message, yet within the line limit, so that the word is
    // what gets reported.
    const std::string longWord(5000, 'x');
    // "# " and kMaxLineLength - 2 letters make a line of exactly the limit, which passes; one
    // letter more is refused. The mark before dump is a separate literal because a hex escape
    // takes every hex digit that follows, and d is one. The NUL case gives its length of 7, as a
    // plain C string would end at the NUL.
    const Case cases[] = {
        {"a byte-order mark first", "\xEF\xBB\xBFwait 1\ndump\n", ""},
        {"a byte-order mark later is a word",
         "wait 1\n\xEF\xBB\xBF"
         "dump\n",
         "line 2: unknown command '\\xef\\xbb\\xbf"
         "dump'"},
        {"the longest line", "# " + std::string(Script::kMaxLineLength - 2, 'c') + "\ndump\n", ""},
        {"a line too long", "dump\n# " + std::string(Script::kMaxLineLength - 1, 'c') + "\n",
         "line 2: longer than 8192 characters"},
        {"terminal escapes", "\x1b]0;owned\x07\x1b[2J 1\n",
         "line 1: unknown command '\\x1b]0;owned\\x07\\x1b[2J'"},
        {"a long word", "tap 1 " + longWord + "\n",
         "line 1: '" + std::string(80, 'x') + "...' is not a number (tap X Y)"},
        {"a NUL byte", std::string("wait 1\0", 7) + "\n",
         "line 1: '1\\x00' is not a number (wait S)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto script = Script::parse(c.script, error);
        // A successful parse must also leave the message empty, so the two always agree.
        EXPECT_EQ(bool(script), c.error.empty());
        EXPECT_EQ(error, c.error);
        // The long word gives the longest message here: 9 characters before it, 80 of the word, 3
        // dots and 27 after, 119 in all.
        EXPECT_LE(error.size(), 120u);
    }
}
