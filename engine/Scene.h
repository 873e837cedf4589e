#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"

namespace engine {

// The root of what is showing. Its content size is the design size.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create();
    bool init() override;

    // Name reported by the script mode's dump.
    virtual std::string getSceneName() const { return "Scene"; }
    // Adds scene-specific state to the script mode's dump object (piles, counters, ...).
    virtual void describe(nlohmann::json& out) const;
};

}  // namespace engine
