#pragma once

// What the three saved-game fuzz targets share: the fuzzed input is written under a game's
// stored keys, the game's scene is built over them headless as when the player opens the
// mode, and the table must come out sound, play on soundly and save back to itself.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Settings.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/TableCheck.h"
#include "table/KVGameScene.h"

namespace fuzzing {

// The input's lines, one value per stored key in `keys` order; missing lines leave the key
// unwritten (a store that never held it), so the readers' defaults are exercised too.
inline std::vector<std::string> lines(const uint8_t* data, size_t size) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += char(data[i]);
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

[[noreturn]] inline void fail(const std::vector<std::string>& faults, const char* when) {
    std::fprintf(stderr, "table fault %s:\n", when);
    for (const std::string& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
    std::abort();
}

inline HeadlessHost& host() {
    static std::unique_ptr<HeadlessHost> instance = [] {
        HeadlessHost::Options options;
        options.seed = 1;
        auto made = std::make_unique<HeadlessHost>(options);
        // The values arrive through the same typed reads the SQLite store gives; memory
        // keeps each run free of disk writes.
        engine::Director::getInstance().setSettings(
            std::make_unique<engine::MemorySettingsStore>());
        return made;
    }();
    return *instance;
}

template <class Scene>
Scene* build() {
    auto built = std::make_unique<Scene>();
    Scene* scene = built.get();
    if (!built->init()) std::abort();
    host().runScene(std::move(built));
    return scene;
}

inline nlohmann::json piles(const KVGameScene& scene) {
    nlohmann::json dump;
    scene.describe(dump);
    return dump["piles"];
}

inline void check(const KVGameScene& scene, const char* when) {
    const std::vector<std::string> faults = TableCheck::violations(scene);
    if (!faults.empty()) fail(faults, when);
}

// Writes the lines under `keys` (text values: a number read from text is the typed read
// under test), builds the scene, checks it, plays a little and checks again, then saves and
// reads back: a table that was read once must save to texts that read back the same.
template <class Scene>
int runSavedGame(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    HeadlessHost& h = host();
    engine::Director::getInstance().setSettings(std::make_unique<engine::MemorySettingsStore>());
    engine::SettingsStore& store = h.settings();
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        store.setStringForKey(keys[i], values[i]);
    }

    Scene* scene = build<Scene>();
    check(*scene, "after loading");

    // A second of play time, a hint, the hinted card tapped, one undo: counters move and
    // the loaded undo records are taken back.
    h.advance(1.05);
    h.tap({550, 50});
    h.step();
    if (KVCard* hinted = scene->mHintCard) {
        h.tap(hinted->getParent()->convertToWorldSpace(hinted->getKVDefautlPos()));
    }
    h.advance(0.5);
    check(*scene, "after a move");
    h.tap({650, 50});
    h.advance(0.5);
    check(*scene, "after an undo");

    scene->doSaveData();
    const nlohmann::json saved = piles(*scene);
    Scene* again = build<Scene>();
    check(*again, "after reading the saved game back");
    if (piles(*again) != saved) {
        fail({"saved: " + saved.dump(), "read back: " + piles(*again).dump()},
             "saving and reading back changed the piles");
    }
    return 0;
}

}  // namespace fuzzing
