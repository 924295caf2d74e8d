#include "game/screens/component/room/LabelLoading.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

namespace game {

LabelLoading::LabelLoading(bool needTips) : needTips_(needTips) {
    setName("LabelLoading");
    build();
}

LabelLoading::~LabelLoading() = default;

void LabelLoading::build() {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    veil_ = std::make_shared<platform::Quad>(width, height, 0x000000);
    veil_->setAlpha(0.4);
    addChild(veil_);
    const double frameWidth = framework::layoutScale(360);
    const double frameHeight = framework::layoutScale(72);
    frame_ = std::make_shared<platform::Quad>(frameWidth, frameHeight, 0x10263d);
    frame_->setAlpha(0.9);
    frame_->setX(framework::layoutCenter(0, width, frameWidth));
    frame_->setY(framework::layoutCenter(0, height, frameHeight));
    addChild(frame_);
    label_ = std::make_shared<platform::TextField>(
        frameWidth, frameHeight, "", TextFormatManager::BUILT_IN_FONTS, framework::layoutScale(26),
        TextFormatManager::LIGHT_TEXT_COLOR);
    label_->setHAlign(platform::HAlign::Center);
    label_->setVAlign(platform::VAlign::Center);
    label_->setX(frame_->x());
    label_->setY(frame_->y());
    label_->setTouchable(false);
    addChild(label_);
}

void LabelLoading::setStatus(const std::string& key) {
    status_ = framework::Localization::getText(key).value_or("");
    label_->setText(status_ + " ...");
}

void LabelLoading::enterRoom() {
    setStatus("ROOM.ENTER_GAME");
}

void LabelLoading::leaveRoom() {
    setStatus("ROOM.LEAVE_GAME");
}

void LabelLoading::loginGame() {
    setStatus("LOGIN.LOGIN_GAME");
}

}  // namespace game
