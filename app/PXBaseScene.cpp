#include "app/PXBaseScene.h"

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
}

std::unique_ptr<engine::Button> PXBaseScene::createMenuWithCallback(const std::string& text,
                                                                    std::function<void()> callback,
                                                                    bool big) {
    auto button = engine::Button::create("res_chat_text.png", "res_chat_text.png");
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setCascadeOpacityEnabled(true);

    engine::Size labelSize;
    engine::Label* label = nullptr;
    if (auto made = engine::Label::createWithTTF(
            text, "fonts/architep.ttf", big ? kMenuButtonFontSize : kTableButtonFontSize)) {
        label = button->addChild(std::move(made));
        labelSize = label->getContentSize();
    }
    const float margin = big ? 30.0f : 20.0f;
    button->setContentSize(engine::Size(labelSize.width + margin, labelSize.height + margin));
    const engine::Size size = button->getContentSize();
    if (label != nullptr) label->setPosition(size.width * 0.5f, size.height * 0.5f);

    using Event = engine::Button::TouchEventType;
    button->addTouchEventListener([callback](engine::Button* b, Event type) {
        if (b->getOpacity() <= 199) return;
        Common& common = Common::getInstance();
        switch (type) {
            case Event::BEGAN:
                b->setScale(1.05f);
                common.autoScaleNode(b);
                break;
            case Event::ENDED:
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
