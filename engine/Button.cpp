/*
 * Shows a normal or a pressed picture and reports touches on it to a callback. The file names are
 * stored first, then init builds the pictures as child nodes and registers a touch listener. Its
 * handlers share one hit test and one function that swaps the pictures. Size changes pass through
 * setContentSize, which keeps the pictures centred and, in scale-9 mode, stretched to the button.
 */
#include "engine/Button.h"

#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The button's opacity and tint are its pictures' (and its label's).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

std::unique_ptr<Button> Button::create(const std::string& normalImage,
                                       const std::string& pressedImage,
                                       const std::string& disabledImage) {
    auto button = std::make_unique<Button>();
    button->mNormalFile = normalImage;
    button->mPressedFile = pressedImage;
    button->mDisabledFile = disabledImage;
    // Must come after the file names are set, because init builds the pictures from them.
    if (!button->init()) return nullptr;
    return button;
}

bool Button::init() {
    if (!Node::init()) return false;
    layoutPictures();

    auto listener = std::make_unique<TouchListener>();
    listener->swallowTouches = true;
    auto inside = [this](const Touch& t) {
        // In the button's own space the test is a plain rectangle from 0,0 to the content size,
        // wherever the button sits.
        const Vec2 p = convertToNodeSpace(t.getLocation());
        const Size s = getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(p);
    };
    auto setHighlighted = [this](bool on) {
        mHighlighted = on;
        // Without a pressed picture swap stays false, so the normal one remains visible while the
        // button is held.
        const bool swap = on && mPressed;
        if (mNormal) mNormal->setVisible(!swap);
        if (mPressed) mPressed->setVisible(swap);
    };
    // The two helpers are captured by value because they are locals of init, and the handlers run
    // after it has returned.
    listener->onBegan = [this, inside, setHighlighted](const Touch& t) {
        if (!inside(t)) return false;
        setHighlighted(true);
        if (mCallback) mCallback(this, TouchEventType::BEGAN);
        return true;
    };
    listener->onMoved = [this, inside, setHighlighted](const Touch& t) {
        setHighlighted(inside(t));
        if (mCallback) mCallback(this, TouchEventType::MOVED);
    };
    listener->onEnded = [this, inside, setHighlighted](const Touch& t) {
        // The release point decides: lifting the finger outside reports CANCELED, even if the
        // touch began inside.
        const bool wasInside = inside(t);
        setHighlighted(false);
        if (mCallback)
            mCallback(this, wasInside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    };
    listener->onCancelled = [this, setHighlighted](const Touch&) {
        setHighlighted(false);
        if (mCallback) mCallback(this, TouchEventType::CANCELED);
    };
    addTouchListener(std::move(listener));
    return true;
}

void Button::setScale9Enabled(bool on) {
    if (on == mScale9) return;
    mScale9 = on;
    // Read before layoutPictures, which resets the size to that of the normal picture.
    const Size keep = getContentSize();
    layoutPictures();
    // Switching keeps the size the caller already gave the button.
    if (keep.width > 0 && keep.height > 0) setContentSize(keep);
}

void Button::setContentSize(Size size) {
    Node::setContentSize(size);
    for (Node* picture : {mNormal, mPressed}) {
        if (!picture) continue;
        picture->setPosition(size.width / 2, size.height / 2);
        // Outside scale-9 mode the pictures keep their own size, and only the button's touch area
        // changes.
        if (mScale9) picture->setContentSize(size);
    }
}

void Button::layoutPictures() {
    // Runs again on each scale-9 switch, so the old children go first. The pointers do not own the
    // pictures and must be cleared along with them.
    if (mNormal) mNormal->removeFromParent();
    if (mPressed) mPressed->removeFromParent();
    mNormal = mPressed = nullptr;

    auto makePicture = [this](const std::string& file) -> std::unique_ptr<Node> {
        if (mScale9) return Scale9Sprite::create(file);
        return Sprite::create(file);
    };
    // Order -1 puts the pictures behind children added at 0.
    if (!mNormalFile.empty()) mNormal = addChild(makePicture(mNormalFile), -1);
    if (!mPressedFile.empty()) {
        mPressed = addChild(makePicture(mPressedFile), -1);
        if (mPressed->getContentSize().width <= 0) {
            mPressed->removeFromParent();  // a missing pressed picture: keep showing the normal
            mPressed = nullptr;
        } else {
            mPressed->setVisible(false);
        }
    }
    // Takes the normal picture's size, or zero without one; the second call then centres the
    // pictures in it.
    Node::setContentSize(mNormal ? mNormal->getContentSize() : Size());
    setContentSize(getContentSize());
    mHighlighted = false;
}

// Plays a full click for the callback without a touch; the highlight does not change.
void Button::press() {
    if (!mCallback) return;
    mCallback(this, TouchEventType::BEGAN);
    mCallback(this, TouchEventType::ENDED);
}

}  // namespace engine
