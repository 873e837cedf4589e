/*
 * Checks Options::parse, which turns a list of arguments into an optional set of options and fills
 * an error string when it refuses them. The tests cover the defaults, the accepted spellings and
 * limits, and the exact message for each kind of refusal. Rules that span options, such as
 * --headless needing --script, are checked by the same call as the single values.
 */
#include "hosts/desktop/Options.h"

#include <gtest/gtest.h>

TEST(Options, NoOptionsMeanTheDefaults) {
    std::string error;
    auto o = Options::parse({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->size);
    EXPECT_TRUE(o->store.empty());
    EXPECT_TRUE(o->assets.empty());
    EXPECT_FALSE(o->mute);
    EXPECT_FALSE(o->verbose);
    EXPECT_FALSE(o->seed);
    EXPECT_FALSE(o->headless);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
    std::string error;
    // Mixes values given as the next argument with values after "=". The final "-" must be taken
    // as the script's value, not as an option.
    auto o = Options::parse({"--size", "300x500", "--store", "/tmp/s.db", "--assets=/a", "--mute",
                             "--verbose", "--seed=42", "--headless", "--script", "-"},
                            error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->size);
    EXPECT_EQ(*o->size, engine::Size(300, 500));
    EXPECT_EQ(o->store, "/tmp/s.db");
    EXPECT_EQ(o->assets, "/a");
    EXPECT_TRUE(o->mute);
    EXPECT_TRUE(o->verbose);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "-");

    // Both ends of the ranges: the largest 32-bit seed and the smallest size, here with a capital
    // X as separator.
    o = Options::parse({"--seed", "4294967295", "--size=1X1"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(*o->size, engine::Size(1, 1));
    // Asking for help does not stop parsing, so an unknown option after it still makes the whole
    // line fail.
    EXPECT_TRUE(Options::parse({"--help", "--bogus-after-help-is-still-bogus"}, error) ==
                std::nullopt);
    EXPECT_TRUE(Options::parse({"--version"}, error)->version);
    EXPECT_TRUE(Options::parse({"-h"}, error)->help);
    // --headless without a script is normally refused; asking for help lifts that requirement.
    EXPECT_TRUE(Options::parse({"--headless", "-h"}, error)->help) << "help needs nothing else";
    EXPECT_TRUE(Options::parse({"-h=1"}, error) == std::nullopt) << error;
}

TEST(Options, BadCommandLinesGetOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const char* sizeError =
        "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384 (for example 411x846)";
    const char* seedError = "--seed needs a whole number from 0 to 4294967295";
    // Several rows sit just outside a limit: 4294967296 is one more than the largest seed, and
    // "0x846" is a width of zero, not a hexadecimal number. Each row needs at least one argument,
    // because the loop labels failures with args[0].
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen' (try --help)"},
        {{"-m"}, "unknown option '-m' (try --help)"},
        {{"game.db"}, "unknown option 'game.db' (try --help)"},
        {{"--size"}, sizeError},
        {{"--size", "411"}, sizeError},
        {{"--size", "411x"}, sizeError},
        {{"--size", "0x846"}, sizeError},
        {{"--size", "-4x846"}, sizeError},
        {{"--size", "411.5x846"}, sizeError},
        {{"--size", "20000x846"}, sizeError},
        {{"--seed"}, seedError},
        {{"--seed", "-1"}, seedError},
        {{"--seed", "4294967296"}, seedError},
        {{"--seed", "12abc"}, seedError},
        {{"--seed", "99999999999999999999999"}, seedError},
        {{"--store"}, "--store needs a file name"},
        {{"--store="}, "--store needs a file name"},
        {{"--assets"}, "--assets needs a folder"},
        {{"--script"}, "--script needs a file name"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--headless"}, "--headless needs --script FILE (or - for standard input)"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Options::parse(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error) << c.args[0];
        // The caller prints the message as a single line, so it must not contain a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
