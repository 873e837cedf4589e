#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

// A short message bubble: pops in, stays a few seconds, removes itself. Used once.
class KorvaneToast : public engine::Node {
public:
    static std::unique_ptr<KorvaneToast> create();
    bool init() override;
    // Shows `text` for `seconds`, clamped to 1..20.
    void show(const std::string& text, float seconds);
    void onHiden();

    engine::Label* getLabel() const { return mLabel; }
    engine::Scale9Sprite* getPanel() const { return mPanel; }

private:
    engine::Label* mLabel = nullptr;
    engine::Scale9Sprite* mPanel = nullptr;
};
