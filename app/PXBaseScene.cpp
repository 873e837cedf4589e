/*
 * Shows toasts, builds the game's labelled buttons and lists them for a dump. Both button styles
 * come from one factory, which sizes the button around its label and attaches the touch handling.
 * The handler plays the press effect, runs the caller's callback and restores the scale.
 */
#include "app/PXBaseScene.h"

#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "app/KorvaneToast.h"
#include "app/Sound.h"
#include "engine/Label.h"

void PXBaseScene::showMessage(const std::string& text) {
    auto toast = KorvaneToast::create();
    if (!toast) return;
    KorvaneToast* raw = addChild(std::move(toast), 999);
    raw->setPosition(360, 150);
    raw->show(text, 3);
    // Recorded only once the toast exists, so a failed one leaves no entry.
    mMessagesShown.push_back(text);
}

std::unique_ptr<engine::Button> PXBaseScene::createMenuWithCallback(const std::string& text,
                                                                    std::function<void()> callback,
                                                                    bool big) {
    return createButtonWithCallback(text, std::move(callback),
                                    big ? kMenuButtonFontSize : kTableButtonFontSize,
                                    big ? 15.0f : 10.0f);
}

std::unique_ptr<engine::Button> PXBaseScene::createButtonWithCallback(
    const std::string& text, std::function<void()> callback, float fontSize, float margin) {
    auto button = engine::Button::create("res_chat_text.png", "res_chat_text.png");
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setCascadeOpacityEnabled(true);

    engine::Size labelSize;
    engine::Label* label = nullptr;
    if (auto made = engine::Label::createWithTTF(text, "fonts/architep.ttf", fontSize)) {
        label = button->addChild(std::move(made));
        labelSize = label->getContentSize();
    }
    // The label has to be measured first: a text 200 by 40 with margin 15 gives a button 230 by
    // 70. Without a label only the margins remain.
    button->setContentSize(
        engine::Size(labelSize.width + 2 * margin, labelSize.height + 2 * margin));
    const engine::Size size = button->getContentSize();
    if (label != nullptr) label->setPosition(size.width * 0.5f, size.height * 0.5f);

    using Event = engine::Button::TouchEventType;
    button->addTouchEventListener([callback](engine::Button* b, Event type) {
        // Opacity doubles as the active flag: at 199 or less every touch event is ignored, from
        // 200 on the button responds.
        if (b->getOpacity() <= 199) return;
        Common& common = Common::getInstance();
        switch (type) {
            case Event::BEGAN:
                b->setScale(1.05f);
                // setScale overwrites both axes, so the aspect correction has to be applied again
                // after each call.
                common.autoScaleNode(b);
                break;
            case Event::ENDED:
                // The button is used again after the callback returns, so the callback must leave
                // it alive until then.
                if (callback) callback();
                b->setScale(1.0f);
                common.autoScaleNode(b);
                Sound::getInstance().startSound(3);
                break;
            case Event::MOVED:
            case Event::CANCELED:
                b->setScale(1.0f);
                common.autoScaleNode(b);
                break;
        }
    });
    Common::getInstance().autoScaleNode(button.get());
    return button;
}

nlohmann::json PXBaseScene::describeButtons(const engine::Node& parent) {
    nlohmann::json buttons = nlohmann::json::array();
    for (engine::Node* child : parent.getChildren()) {
        auto* button = dynamic_cast<engine::Button*>(child);
        if (button == nullptr) continue;
        std::string text;
        // The first label child gives the text; a button without one is listed with an empty text.
        for (engine::Node* part : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(part)) {
                text = label->getString();
                break;
            }
        }
        buttons.push_back({{"text", text},
                           {"x", button->getPositionX()},
                           {"y", button->getPositionY()},
                           {"opacity", button->getOpacity()}});
    }
    return buttons;
}
