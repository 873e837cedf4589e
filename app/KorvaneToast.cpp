/*
 * Builds a text bubble, sizes it to its message and removes it after a delay. The panel and the
 * label are each optional: without one, the toast still runs. The parent owns the toast once it is
 * added, and show then starts the timer that ends in onHiden.
 */
#include "app/KorvaneToast.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

std::unique_ptr<KorvaneToast> KorvaneToast::create() {
    auto toast = std::make_unique<KorvaneToast>();
    if (!toast->init()) return nullptr;
    return toast;
}

bool KorvaneToast::init() {
    if (!engine::Node::init()) return false;
    auto panel = engine::Scale9Sprite::create("res_chat_text.png", engine::Rect(0, 0, 64, 64),
                                              engine::Rect(10, 10, 44, 44));
    auto label = engine::Label::createWithTTF("Voz", "fonts/architep.ttf", 36);
    if (panel) {
        mPanel = addChild(std::move(panel));
        mPanel->setPosition(0, 0);
        mPanel->setOpacity(kPanelOpacity);
    }
    if (label) {
        mLabel = addChild(std::move(label));
        mLabel->setPosition(0, 0);
    }
    // Starts small so that show can grow it to full size.
    setScale(0.1f);
    return true;
}

void KorvaneToast::show(const std::string& text, float seconds) {
    // A long text is drawn smaller so that the bubble stays inside the 720-unit-wide screen.
    constexpr float kWidest = 640;
    if (mLabel != nullptr) mLabel->setString(text);
    float textWidth = mLabel != nullptr ? mLabel->getContentSize().width : 0.0f;
    if (mLabel != nullptr && textWidth > kWidest) {
        // A text 800 wide is scaled by 0.8 to 640, which makes the panel 680 wide.
        mLabel->setScale(kWidest / textWidth);
        textWidth = kWidest;
    }
    if (mPanel != nullptr) mPanel->setPreferredSize(engine::Size(textWidth + 40, 80));
    seconds = std::clamp(seconds, 1.0f, 20.0f);
    runAction(engine::ScaleTo::create(0.1, 1.0f));
    // Runs beside the pop-in, so the wait includes its 0.1 seconds.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this] { onHiden(); })));
}

void KorvaneToast::onHiden() { removeFromParent(); }
