// The atlas reader on fuzzed atlas text, beside the game's own skeleton and page picture:
// reading the same text twice gives the same regions, and drawing uses only loaded pages.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/SkeletonAtlas.h"
#include "fuzz/AssetFiles.h"
#include "fuzz/SkeletonDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::Scratch scratch;
    static const std::string skeleton = [] {
        std::error_code ec;
        // The page picture the real atlas names, beside the fuzzed atlas.
        std::filesystem::create_symlink(scratch.asset("spine/orvint/orvint.png"),
                                        scratch.dir() + "/orvint.png", ec);
        std::ifstream in(scratch.asset("spine/orvint/orvint.json"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::SkeletonAtlas first, second;
    const bool read = first.parse(text, scratch.dir());
    if (read != (first.size() > 0) || second.parse(text, scratch.dir()) != read ||
        second.size() != first.size()) {
        std::fprintf(stderr, "atlas: reading the same text twice disagrees\n");
        std::abort();
    }

    const std::string path = scratch.write("fuzz.atlas", data, size);
    auto node = engine::SkeletonAnimation::createWithJsonFile(
        scratch.asset("spine/orvint/orvint.json"), path, 0.9f);
    if (node) fuzzing::playAndDraw(*node, skeleton);
    return 0;
}
