#include "game/screens/component/common/Dialog.h"

#include <algorithm>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {
std::shared_ptr<platform::Image> picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}
}  // namespace

Dialog::Dialog(std::string message, std::string title, std::string confirm, std::string cancel,
               DialogCallbackFn callback, bool cancelSP)
    : message_(std::move(message)),
      title_(title.empty() ? framework::Localization::getText("COMMON.DIALOG_TITLE").value_or("")
                           : std::move(title)),
      confirm_(confirm.empty() ? framework::Localization::getText("COMMON.CONFIRM").value_or("")
                               : std::move(confirm)),
      cancel_(std::move(cancel)),
      callback_(std::move(callback)),
      cancelSP_(cancelSP) {}

void Dialog::open() {
    auto self = std::static_pointer_cast<Dialog>(shared_from_this());
    platform::PopUpManager::addPopUp(self, true, false);
}

DynamicHitAreaButtonPtr Dialog::makeButton(const std::string& up, const std::string& down,
                                           const std::string& label) {
    auto button = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin(up),
                                                         DefaultPopUp::nineSliceSkin(down), label);
    button->setSize(framework::layoutScale(200), framework::layoutScale(76));
    addChild(button);
    return button;
}

void Dialog::initialize() {
    const double width = framework::layoutScale(540);
    const double height =
        std::max(framework::layoutScale(360), framework::RuntimeInfo::currentStageHeight() / 2);
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-pop-up-background-back"),
        platform::Rectangle{framework::layoutScale(16), framework::layoutScale(16), framework::layoutScale(8),
                            framework::layoutScale(8)});
    background_->setWidth(width);
    background_->setHeight(height);
    addChild(background_);

    TextFormatManager& formats = TextFormatManager::instance();
    titleLabel_ = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*titleLabel_, formats.titleTextFormat);
    titleLabel_->setText(title_);
    titleLabel_->setY(framework::layoutScale(16));
    addChild(titleLabel_);
    messageLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*messageLabel_, formats.dialogContentTextFormat);
    messageLabel_->setWordWrap(true);
    messageLabel_->setText(message_);
    messageLabel_->setX(framework::layoutScale(30));
    messageLabel_->setY(framework::layoutScale(80));
    messageLabel_->setWidth(width - framework::layoutScale(60));
    addChild(messageLabel_);

    const double buttonY = height - framework::layoutScale(100);
    confirmButton_ = makeButton("common-green-btn-up", "common-green-btn-down", confirm_);
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { finish(DialogCallback::CONFIRM); }, this);
    if (hasCancelButton()) {
        cancelButton_ = cancelSP_ ? makeButton("common-orange-btn-up", "common-orange-btn-down", cancel_)
                                  : makeButton("common-grey-btn-up", "common-grey-btn-down", cancel_);
        cancelButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { finish(DialogCallback::CANCEL); }, this);
        confirmButton_->setX(width / 2 - framework::layoutScale(220));
        cancelButton_->setX(width / 2 + framework::layoutScale(20));
        cancelButton_->setY(buttonY);
    } else {
        confirmButton_->setX((width - framework::layoutScale(200)) / 2);
    }
    confirmButton_->setY(buttonY);

    closeButton_ = std::make_shared<DynamicHitAreaButton>(picture("common-close-btn-up"),
                                                          picture("common-close-btn-down"));
    closeButton_->setSize(framework::layoutScale(60), framework::layoutScale(60));
    closeButton_->setX(width - framework::layoutScale(30));
    closeButton_->setY(-framework::layoutScale(30));
    closeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { finish(DialogCallback::CLOSE); }, this);
    addChild(closeButton_);
    setSize(width, height);
    setX(static_cast<int>((framework::RuntimeInfo::currentStageWidth() - width) / 2));
    setY(static_cast<int>((framework::RuntimeInfo::currentStageHeight() - height) / 2));
}

void Dialog::close() {
    if (closeButton_) {
        closeButton_->dispatchEventWith(platform::Event::TRIGGERED);
        SoundManager::playButtonClickSound();
    }
}

void Dialog::finish(const char* result) {
    auto keep = shared_from_this();
    DialogCallbackFn callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) {
        callback(result);
    }
    platform::PopUpManager::removePopUp(this);
}

}  // namespace game
