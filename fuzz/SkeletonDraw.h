/*
 * Drives an already loaded skeleton node through its skins and animations and aborts at the first
 * drawing that breaks a rule, so a fuzzing run sees it as a crash. The names and the slot limit
 * come from the JSON text, not from the node, so both must stem from the same skeleton.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DrawList.h"
#include "engine/SkeletonAnimation.h"

namespace fuzzing {

// Plays every skin and animation a skeleton names for a few frames and draws it: a slot
// draws at most one picture, and only a picture that was loaded.
inline void playAndDraw(engine::SkeletonAnimation& node, const std::string& jsonText) {
    // Exceptions are off: malformed text gives a value that is not an object, which leaves the
    // slot limit at 0, so then even one drawn picture aborts.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    size_t slots = 0;
    std::vector<std::string> skins{"default"}, animations;
    if (root.is_object()) {
        if (auto s = root.find("slots"); s != root.end() && s->is_array()) slots = s->size();
        if (auto k = root.find("skins"); k != root.end() && k->is_object()) {
            for (const auto& [name, v] : k->items()) skins.push_back(name);
        }
        if (auto a = root.find("animations"); a != root.end() && a->is_object()) {
            for (const auto& [name, v] : a->items()) animations.push_back(name);
        }
    }
    // Keeps the list from being empty, so each skin is drawn even when the text names no
    // animations.
    animations.push_back("");
    for (const std::string& skin : skins) {
        node.setSkin(skin);
        for (const std::string& animation : animations) {
            node.setAnimation(0, animation, true);
            // The steps add up on one track: no time, a short step, a long one, then a step
            // backwards.
            for (float dt : {0.0f, 0.37f, 1.9f, -0.5f}) {
                node.update(dt);
                engine::DrawList list;
                node.draw(list, engine::AffineTransform(), engine::Color4B{255, 255, 255, 255});
                if (list.size() > slots) {
                    std::fprintf(stderr, "skeleton: %zu pictures drawn for %zu slots\n",
                                 list.size(), slots);
                    std::abort();
                }
                for (const engine::DrawQuad& quad : list.quads()) {
                    if (!quad.texture) {
                        std::fprintf(stderr, "skeleton: a picture drawn without a texture\n");
                        std::abort();
                    }
                }
            }
        }
    }
}

}  // namespace fuzzing
