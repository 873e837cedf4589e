#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

// The `lumorra` command line.
struct Options {
    std::optional<engine::Size> size;  // --size WxH: the frame in pixels
    std::string store;                 // --store FILE (empty: the default place)
    std::string assets;                // --assets DIR (empty: found beside the program)
    bool mute = false;
    bool verbose = false;  // log lines on stderr too, not only in the log file
    std::optional<unsigned> seed;
    bool headless = false;
    std::string script;  // --script FILE, "-" for standard input
    bool help = false;
    bool version = false;

    // Parses argv[1...]. On a bad command line returns nothing with `error` set to one line.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
