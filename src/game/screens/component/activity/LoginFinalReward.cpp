/*
 * Stacks the final reward's text at the bottom, the login-days text above it and the icon in the
 * space left over. The setters only store their values and invalidate, so they do not need the
 * parts that initialize() creates; draw() applies both the record and the height.
 */
#include "game/screens/component/activity/LoginFinalReward.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

constexpr double ICON_SIZE = 160;

}  // namespace

LoginFinalReward::LoginFinalReward(double width, double height) : width_(width), height_(height) {
    setSize(width, height);
}

void LoginFinalReward::setData(std::shared_ptr<const LoginRewardVO> record) {
    data_ = std::move(record);
    // Lets draw() format the text once per record and skip it when only the height changed. With a
    // null record the old text stays and the flag remains set.
    newRecord_ = true;
    invalidate();
}

void LoginFinalReward::setPageHeight(double height) {
    height_ = height;
    setSize(width_, height);
    invalidate();
}

void LoginFinalReward::initialize() {
    const TextFormatManager& formats = TextFormatManager::instance();
    panel_ = ActivityViewParts::panel("login-reward-bg-up");
    addChild(panel_);
    icon_ = ActivityViewParts::picture("login-reward-final-icon", L(ICON_SIZE), L(ICON_SIZE));
    addChild(icon_);
    label_ = ActivityViewParts::label(formats.loginRewardFinalLabelFmt, true, width_ - L(48));
    reward_ = ActivityViewParts::label(formats.loginRewardFinalFmt);
    // This text does not depend on the record, so it is set once here and draw() only measures and
    // places it.
    reward_->setText(
        ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_EXTRA", LoginRewardVO::TIERS - 1));
    addChild(label_);
    addChild(reward_);
}

void LoginFinalReward::draw() {
    if (data_ && newRecord_) {
        label_->setText(ActivityViewParts::text("ACTIVITY.ACT_LOGIN_FINAL_REWARD", {data_->loginDays}));
        newRecord_ = false;
    }
    panel_->setSize(width_, height_);
    label_->validate();
    reward_->validate();
    // The texts at the bottom, the trophy centred in the space above them.
    reward_->setPosition(std::floor((width_ - reward_->width()) / 2),
                         std::floor(height_ - L(20) - reward_->height()));
    // Each part needs the y of the one below it, so the order matters. If L() left values
    // unchanged, a height of 400 and text heights of 30 and 40 would put reward_ at 350, label_ at
    // 304 and a 160-high icon at 72.
    label_->setPosition(std::floor((width_ - label_->width()) / 2), reward_->y() - L(6) - label_->height());
    icon_->setPosition(std::floor((width_ - icon_->width()) / 2),
                       std::floor((label_->y() - icon_->height()) / 2));
}

}  // namespace game
