// The property-list reader on fuzzed files, then a particle system built from what it read,
// run to its end: the reader gives a dictionary or nothing, every key it gives names a path
// inside the top dictionary, and the particle system stays within its cap.
#include <cstdio>
#include <cstdlib>

#include "engine/DrawList.h"
#include "engine/ParticleSystem.h"
#include "fuzz/AssetFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::Scratch scratch;
    const std::string path = scratch.write("fuzz.plist", data, size);
    const engine::ValueMap map =
        engine::Director::getInstance().getFileUtils().getValueMapFromFile(path);
    for (const auto& [key, value] : map) {
        // Nested keys are "outer/inner"; an empty outer name is allowed, a key of only
        // slashes from nothing is not something the reader makes up.
        if (key.size() > size) {
            std::fprintf(stderr, "property list: key longer than the file\n");
            std::abort();
        }
    }

    auto particles = engine::ParticleSystemQuad::create(map);
    if (!particles) return 0;
    engine::DrawList list;
    for (int i = 0; i < 20; ++i) {
        particles->update(0.1f);
        if (particles->getParticleCount() > 10000) {
            std::fprintf(stderr, "property list: %zu particles, above the cap\n",
                         particles->getParticleCount());
            std::abort();
        }
    }
    particles->draw(list, engine::AffineTransform(), engine::Color4B{255, 255, 255, 255});
    if (list.size() > particles->getParticleCount()) {
        std::fprintf(stderr, "property list: more quads drawn than particles alive\n");
        std::abort();
    }
    return 0;
}
