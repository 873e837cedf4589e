#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

class Scale9Sprite;
class Sprite;

// A pressable picture. Touches that begin inside it are claimed and swallowed. It reports
// BEGAN, then MOVED for every move, then ENDED when the finger lifts inside it or CANCELED
// when it lifts outside (or the platform cancels the touch). Anchor at its centre.
class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Button*, TouchEventType)>;

    Button();
    static std::unique_ptr<Button> create(const std::string& normalImage,
                                          const std::string& pressedImage = "",
                                          const std::string& disabledImage = "");
    bool init() override;

    // With nine-slice on, the picture stretches to the content size (borders kept).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return mScale9; }
    void setContentSize(Size size) override;
    void addTouchEventListener(TouchCallback callback) { mCallback = std::move(callback); }
    bool isHighlighted() const { return mHighlighted; }
    // What a touch that begins and lifts inside the button reports: BEGAN, then ENDED.
    // Keys that stand for a button use it, so they do exactly what a tap does.
    void press();

private:
    void layoutPictures();
    std::string mNormalFile, mPressedFile, mDisabledFile;
    bool mScale9 = false;
    bool mHighlighted = false;
    Node* mNormal = nullptr;
    Node* mPressed = nullptr;
    TouchCallback mCallback;
};

}  // namespace engine
