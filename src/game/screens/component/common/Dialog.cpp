/*
 * Builds a modal message dialog and carries its answer from a button tap to the callback. open()
 * sets the horizontal position and hands the dialog to the popup manager, initialize() creates the
 * children, and draw() measures the texts to settle the height and all vertical positions. The
 * width is fixed at construction; only the height follows the content. The confirm, cancel and
 * close buttons all end in report(), which runs the callback first and then takes the dialog off
 * the popup layer.
 */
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
using framework::layoutScale;

std::shared_ptr<platform::Image> picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

std::shared_ptr<platform::Scale9Image> panel(const std::string& name) {
    // The stretchable centre starts 16 units in and is 8 units square, so the corners keep their
    // shape when resizeBackground() stretches the panel.
    return std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(name),
        platform::Rectangle{layoutScale(16), layoutScale(16), layoutScale(8), layoutScale(8)});
}

DynamicHitAreaButtonPtr actionButton(const std::string& up, const std::string& down, const std::string& label,
                                     const TextFormatPtr& format) {
    auto button = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin(up),
                                                         DefaultPopUp::nineSliceSkin(down), label);
    TextFormatManager::instance().tryUseTextField(*button, format);
    return button;
}
}  // namespace

// An empty title or confirm text is replaced by its localized default, or stays empty if the
// lookup yields nothing. An empty cancel text is kept as it is, because that is what makes
// isShowCancel() false. The minimum height is taken from the stage once, here; draw() does not
// recompute it.
Dialog::Dialog(std::string message, std::string title, std::string confirm, std::string cancel,
               DialogCallbackFn callback, bool cancelSP)
    : message_(std::move(message)),
      title_(title.empty() ? framework::Localization::getText("COMMON.DIALOG_TITLE").value_or("")
                           : std::move(title)),
      confirm_(confirm.empty() ? framework::Localization::getText("COMMON.CONFIRM").value_or("")
                               : std::move(confirm)),
      cancel_(std::move(cancel)),
      callback_(std::move(callback)),
      cancelSP_(cancelSP),
      sDialogWidth_(layoutScale(DIALOG_WIDTH)),
      sDialogMinHeight_(framework::RuntimeInfo::currentStageHeight() / 2) {
    cancelUp_ = cancelSP_ ? "common-orange-btn-up" : "common-grey-btn-up";
    cancelDown_ = cancelSP_ ? "common-orange-btn-down" : "common-grey-btn-down";
}

void Dialog::open() {
    // Only x can be set here, since y depends on the height that draw() works out. On a stage 1000
    // wide, a dialog 540 wide gets x = 230.
    setX(static_cast<int>((framework::RuntimeInfo::currentStageWidth() - sDialogWidth_) / 2));
    // shared_from_this() requires that a shared_ptr already owns the dialog, so it cannot be
    // opened from the stack or from its own constructor.
    auto self = std::static_pointer_cast<Dialog>(shared_from_this());
    platform::PopUpManager::addPopUp(self, true, false);
}

void Dialog::initialize() {
    TextFormatManager& formats = TextFormatManager::instance();
    background_ = std::make_shared<platform::Sprite>();
    backgroundBack_ = panel("common-pop-up-background-back");
    backgroundUp_ = panel("common-pop-up-background-up");
    backgroundUp_->setPosition(layoutScale(EDGE_DISTANCE), layoutScale(HEADER_HEIGHT));
    background_->addChild(backgroundBack_);
    background_->addChild(backgroundUp_);
    addChild(background_);

    messageLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*messageLabel_, formats.dialogContentTextFormat);
    messageLabel_->setWordWrap(true);
    messageLabel_->setTouchable(false);
    // Wrapping needs a limit: a margin of 36 on both sides leaves 468 of the 540 units for the
    // text.
    messageLabel_->setMaxWidth(sDialogWidth_ - 2 * layoutScale(INNER_MARGIN));
    messageLabel_->setText(message_);
    addChild(messageLabel_);

    titleLabel_ = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*titleLabel_, formats.titleTextFormat);
    titleLabel_->setWordWrap(true);
    titleLabel_->setTouchable(false);
    titleLabel_->setText(title_);
    addChild(titleLabel_);

    confirmButton_ = actionButton(confirmUp_, confirmDown_, confirm_, formats.dialogConfirmTextFormat);
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { report(DialogCallback::CONFIRM); }, this);
    addChild(confirmButton_);
    // Without a cancel text cancelButton_ stays null, so code that touches it has to check first,
    // as draw() does.
    if (isShowCancel()) {
        cancelButton_ = actionButton(cancelUp_, cancelDown_, cancel_, formats.dialogCancelTextFormat);
        cancelButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { report(DialogCallback::CANCEL); }, this);
        addChild(cancelButton_);
    }
    layoutButtons(0, sDialogWidth_);

    closeButton_ = std::make_shared<DynamicHitAreaButton>(picture("common-close-btn-up"),
                                                          picture("common-close-btn-down"));
    closeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { closeButtonHandler(); }, this);
    addChild(closeButton_);
    // Validated first so that the width and height read below are settled; half of each then puts
    // the button's centre on the dialog's top-right corner.
    closeButton_->validate();
    closeButton_->setX(sDialogWidth_ - closeButton_->width() / 2);
    closeButton_->setY(-closeButton_->height() / 2);
}

// Needs the action buttons to exist already. At a layout scale of 1, with left 0 and width 540,
// two buttons are 216 wide each: cancel spans 36 to 252 and confirm 288 to 504, which leaves 36 at
// both edges and between them. A single confirm button of 300 starts at 120.
void Dialog::layoutButtons(double left, double width) {
    const double buttonHeight = layoutScale(76);
    if (isShowCancel()) {
        const double w = width / 2 - layoutScale(54);
        cancelButton_->setSize(w, buttonHeight);
        cancelButton_->setX(left + layoutScale(INNER_MARGIN));
        confirmButton_->setSize(w, buttonHeight);
        confirmButton_->setX(left + width / 2 + layoutScale(18));
    } else {
        confirmButton_->setSize(layoutScale(ONE_BUTTON_WIDTH), buttonHeight);
        confirmButton_->setX(left + (width - layoutScale(ONE_BUTTON_WIDTH)) / 2);
    }
    // The touch area is at least 18 units larger than the button in both directions; the null
    // check covers a dialog without a cancel button.
    for (auto* button : {confirmButton_.get(), cancelButton_.get()}) {
        if (button) {
            button->setMinTouchWidth(button->explicitWidth() + layoutScale(18));
            button->setMinTouchHeight(buttonHeight + layoutScale(18));
        }
    }
}

std::shared_ptr<platform::Sprite> Dialog::addPictureColumn(const platform::TexturePtr& picture, double top) {
    auto column = std::make_shared<platform::Sprite>();
    auto back = std::make_shared<platform::Image>(MainAtlas::texture("knockout-icon-background"));
    column->addChild(back);
    if (picture) {
        auto image = std::make_shared<platform::Image>(picture);
        image->setPosition(static_cast<int>((back->width() - image->width()) / 2),
                           static_cast<int>((back->height() - image->height()) / 2));
        column->addChild(image);
    }
    column->setPosition(layoutScale(EDGE_DISTANCE), layoutScale(top));
    addChild(column);
    return column;
}

void Dialog::resizeBackground(double height) {
    backgroundBack_->setWidth(sDialogWidth_);
    backgroundBack_->setHeight(height);
    backgroundUp_->setWidth(sDialogWidth_ - 2 * layoutScale(EDGE_DISTANCE));
    // Takes off the header above and the edge below: a height of 400 gives an inner panel of 328,
    // from 56 down to 384.
    backgroundUp_->setHeight(height - layoutScale(HEADER_HEIGHT) - layoutScale(EDGE_DISTANCE));
}

void Dialog::draw() {
    const double margin = layoutScale(INNER_MARGIN), header = layoutScale(HEADER_HEIGHT);
    messageLabel_->validate();
    confirmButton_->validate();
    const double confirmHeight = confirmButton_->height();
    const double messageHeight = messageLabel_->height();
    // The three margins lie above the message, between message and button, and below the button.
    // At scale 1 a message of 100 and a button of 76 need 100 + 56 + 108 + 76 = 340; on a stage
    // 800 high the minimum of 400 wins.
    sDialogHeight_ = std::max(messageHeight + header + 3 * margin + confirmHeight, sDialogMinHeight_);
    resizeBackground(sDialogHeight_);
    setY(static_cast<int>((framework::RuntimeInfo::currentStageHeight() - sDialogHeight_) / 2));

    messageLabel_->setX(static_cast<int>((sDialogWidth_ - messageLabel_->width()) / 2));
    // Spare height is split evenly above and below the message. In the 400 example 60 are spare,
    // so y is 30 + 36 + 56 = 122, with 66 free on either side of the text.
    messageLabel_->setY(static_cast<int>(
        (sDialogHeight_ - 3 * margin - header - confirmHeight - messageHeight) / 2 + margin + header));
    titleLabel_->validate();
    titleLabel_->setX(static_cast<int>((sDialogWidth_ - titleLabel_->width()) / 2));
    titleLabel_->setY(static_cast<int>((header - titleLabel_->height()) / 2));

    confirmButton_->setY(sDialogHeight_ - margin - confirmHeight);
    if (cancelButton_) {
        cancelButton_->validate();
        cancelButton_->setY(confirmButton_->y() + (confirmHeight - cancelButton_->height()) / 2);
    }
    setSize(sDialogWidth_, sDialogHeight_);
}

void Dialog::close() {
    if (closeButton_) {
        // Dispatching the event runs the same listener as a tap but bypasses
        // DynamicHitAreaButton::trigger(), which is why the click sound is played separately.
        closeButton_->dispatchEventWith(platform::Event::TRIGGERED);
        SoundManager::playButtonClickSound();
    }
}

void Dialog::closeButtonHandler() {
    report(DialogCallback::CLOSE);
}

void Dialog::report(const char* result) {
    // The callback or the removal may release the last outside reference; this one keeps the
    // dialog alive until the method returns.
    auto keep = shared_from_this();
    // The member is emptied before the call, so a callback that closes the dialog again cannot be
    // run a second time. A repeated report() still reaches finishWith().
    DialogCallbackFn callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) {
        callback(result);
    }
    finishWith(result);
}

void Dialog::finishWith(const char*) {
    platform::PopUpManager::removePopUp(this);
}

}  // namespace game
