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

    // The panel lets the table show through a little, but no more than keeps the white text
    // at 4.5 : 1 or better over the lightest thing beneath it, a card's paper.
    static constexpr int kPanelOpacity = 230;

    engine::Label* getLabel() const { return mLabel; }
    engine::Scale9Sprite* getPanel() const { return mPanel; }

private:
    engine::Label* mLabel = nullptr;
    engine::Scale9Sprite* mPanel = nullptr;
};
