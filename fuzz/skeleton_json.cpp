// The skeleton reader on fuzzed skeleton JSON, drawn with the game's own atlas.
#include "fuzz/AssetFiles.h"
#include "fuzz/SkeletonDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::Scratch scratch;
    const std::string path = scratch.write("fuzz.json", data, size);
    auto node = engine::SkeletonAnimation::createWithJsonFile(
        path, scratch.asset("spine/orvint/orvint.atlas"), 0.9f);
    if (!node) return 0;
    fuzzing::playAndDraw(*node, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
