/*
 * Lays out an icon at the left edge, a green button at the right edge and a message between them,
 * on a panel of the size given at construction. The children are built once in initialize();
 * setData() then swaps the texts and centres the message anew, and onGo() reads the current record
 * at the moment of the click. A record without a push leaves both texts as they were.
 */
#include "game/screens/component/activity/LoginRewardActPush.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

constexpr double GO_MIN_WIDTH = 132;

}  // namespace

LoginRewardActPush::LoginRewardActPush(double width, double height, std::function<void()> close)
    : width_(width), height_(height), close_(std::move(close)) {
    setSize(width, height);
}

void LoginRewardActPush::initialize() {
    const TextFormatManager& formats = TextFormatManager::instance();
    auto panel = ActivityViewParts::panel("login-reward-bg-up");
    panel->setSize(width_, height_);
    addChild(panel);
    auto icon = ActivityViewParts::picture("icon_toptip_message");
    icon->setPosition(L(12), std::floor((height_ - icon->height()) / 2));
    addChild(icon);
    go_ = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenUpScale3Textures, "common-green-btn-up"),
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenDownScale3Textures, "common-green-btn-down"));
    formats.tryUseTextField(*go_, formats.loginRewardActPushBtnFmt);
    go_->setSize(L(GO_MIN_WIDTH), height_);
    go_->setPosition(width_ - go_->width(), 0);
    go_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onGo(); }, this);
    addChild(go_);
    const double messageX = icon->x() + icon->width() + L(10);
    // The message gets the width that icon and button leave, so both are placed first: at unit
    // scale, a bar 600 wide puts the button at 468, and a message starting at 60 is allowed 398.
    message_ = ActivityViewParts::label(formats.loginRewardActPushMsgFmt, true, go_->x() - messageX - L(10));
    message_->setX(messageX);
    addChild(message_);
}

void LoginRewardActPush::setData(std::shared_ptr<const LoginRewardVO> record) {
    data_ = std::move(record);
    // validate() comes before the child calls below, because go_ and message_ exist only once
    // initialize() has run.
    validate();
    if (data_ && data_->hasActPush) {
        go_->setLabel(data_->buttonText);
        message_->setText(data_->actPushMessage);
        message_->validate();
        message_->setY(std::floor((height_ - message_->height()) / 2));
    }
}

void LoginRewardActPush::onGo() {
    if (!data_ || !data_->hasActPush) {
        return;
    }
    // Where the button leads by its code is not settled: every code only closes the popup.
    if (close_) {
        close_();
    }
}

}  // namespace game
