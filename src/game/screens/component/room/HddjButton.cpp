#include "game/screens/component/room/HddjButton.h"

#include <cmath>
#include <string>

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"

namespace game {

namespace {

platform::ImagePtr picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

}  // namespace

HddjButton::HddjButton(int hddjId) : hddjId_(hddjId) {
    up_ = picture("user-info-hddj-btn-up");
    up_->setTouchable(true);  // the plate takes the button's touches
    addChild(up_);
    icon_ = picture("hddj-" + std::to_string(hddjId));
    icon_->setPosition(std::round((up_->width() - icon_->width()) / 2),
                       std::round((up_->height() - icon_->height()) / 2));
    addChild(icon_);
    down_ = picture("user-info-hddj-btn-down");
    down_->setVisible(false);
    addChild(down_);
    setSize(up_->width(), up_->height() - framework::layoutScale(OVERLAP));
    addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onTouch(*touch);
            }
        },
        this);
    flatten();
}

HddjButton::~HddjButton() = default;

void HddjButton::onTouch(platform::TouchEvent& event) {
    switch (touchHelper_.check(event, this)) {
        case TouchHelper::TOUCH_BEGIN:
            setPressed(true);
            break;
        case TouchHelper::CLICK:
            setPressed(false);
            dispatchEventWith(platform::Event::TRIGGERED, false, hddjId_);
            break;
        default:
            setPressed(false);
            break;
    }
}

void HddjButton::setPressed(bool pressed) {
    if (down_->visible() != pressed) {
        down_->setVisible(pressed);
    }
}

}  // namespace game
