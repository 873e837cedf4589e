// What the page's window.lumorraState() and window.lumorraHost() return (index.html wraps
// these): the running scene as the script mode's dump describes it, and the host's own state.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Sound.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "hosts/web/StoreStatus.h"
#include "hosts/web/WebHost.h"

StoreStatus& storeStatus() {
    static StoreStatus status;
    return status;
}

namespace {
std::string answer;  // kept until the next call, while the page copies it
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumorra_state_json() {
    nlohmann::json out = nlohmann::json::object();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene) {
        scene->describe(out);
        out["scene"] = scene->getSceneName();
    } else {
        out["scene"] = nullptr;
    }
    out["sounds"] = Sound::getInstance().takeStartedIds();
    answer = out.dump();
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumorra_host_json() {
    const WebHost::Status s = WebHost::status();
    const StoreStatus& store = storeStatus();
    nlohmann::json out = {
        {"framesRun", s.framesRun},
        {"framesDrawn", s.framesDrawn},
        {"framesPresented", s.framesPresented},
        {"layerDraws", s.layerDraws},
        {"layersShown", s.layersShown},
        {"relayouts", s.relayouts},
        {"ended", s.ended},
        {"paused", s.paused},
        {"inBackground", s.inBackground},
        {"frame", {{"w", s.frameWidth}, {"h", s.frameHeight}}},
        {"pixelRatio", s.pixelRatio},
        {"lastFlushOk", s.lastFlushOk},
        {"storeKept", store.kept},
        {"storeSetAside", store.setAside},
        {"storeError", store.error},
    };
    answer = out.dump();
    return answer.c_str();
}

// Flushes the store now, as going to the background does; 1 when it succeeded.
extern "C" EMSCRIPTEN_KEEPALIVE int lumorra_flush_store() {
    return engine::Director::getInstance().getSettings().flush() ? 1 : 0;
}

// Writes one stored value and flushes (tests set up positions through the stored keys, as
// the native game tests do); 1 when the flush succeeded.
extern "C" EMSCRIPTEN_KEEPALIVE int lumorra_store_set(const char* key, const char* value,
                                                      int isInteger) {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    if (isInteger) {
        store.setIntegerForKey(key, std::atoi(value));
    } else {
        store.setStringForKey(key, value);
    }
    return store.flush() ? 1 : 0;
}
