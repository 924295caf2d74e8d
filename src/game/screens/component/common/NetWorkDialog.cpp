/*
 * Adds a picture column to the message dialog and fits the layout around it. initialize() creates
 * the column and narrows the message, then draw() lets the base lay everything out before it
 * corrects the height and the message's x.
 */
#include "game/screens/component/common/NetWorkDialog.h"

#include <algorithm>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"

namespace game {
namespace {
using framework::layoutScale;
}  // namespace

NetWorkDialog::NetWorkDialog(std::string message, std::string title, std::string confirm, std::string cancel,
                             DialogCallbackFn callback, bool cancelSP, platform::TexturePtr myTexture)
    : Dialog(std::move(message), std::move(title), std::move(confirm), std::move(cancel), std::move(callback),
             cancelSP),
      myTexture_(std::move(myTexture)) {
    sDialogWidth_ = layoutScale(NETWORK_DIALOG_WIDTH);
    confirmUp_ = "common-blue-btn-up";
    confirmDown_ = "common-blue-btn-down";
    cancelUp_ = cancelSP ? "common-green-btn-up" : "common-grey-btn-up";
    cancelDown_ = cancelSP ? "common-green-btn-down" : "common-grey-btn-down";
}

void NetWorkDialog::initialize() {
    Dialog::initialize();
    pictureColumn_ = addPictureColumn(myTexture_, HEADER_HEIGHT + 40);
    // Set ahead of the base draw(), so the message is measured at the width left beside the
    // picture.
    messageLabel_->setMaxWidth(sDialogWidth_ - 2 * layoutScale(INNER_MARGIN) - pictureColumn_->width());
}

void NetWorkDialog::draw() {
    const double margin = layoutScale(INNER_MARGIN), header = layoutScale(HEADER_HEIGHT);
    Dialog::draw();
    const double confirmHeight = confirmButton_->height();
    // Least height that holds the picture: 200 for the picture, 60 for the header, three margins
    // of 20 and a button of 50 make 370. A base height of 320 grows to that; one of 400 stays.
    const double pictureHeight = pictureColumn_->height() + header + 3 * margin + confirmHeight;
    if (pictureHeight > sDialogHeight_) {
        sDialogHeight_ = pictureHeight;
        resizeBackground(sDialogHeight_);
        // Centring, button rows and the reported size all derive from the height, so they are
        // redone together.
        setY(static_cast<int>((framework::RuntimeInfo::currentStageHeight() - sDialogHeight_) / 2));
        confirmButton_->setY(sDialogHeight_ - margin - confirmHeight);
        if (cancelButton_) {
            cancelButton_->setY(confirmButton_->y());
        }
        setSize(sDialogWidth_, sDialogHeight_);
    }
    const double left = pictureColumn_->x() + pictureColumn_->width();
    const double space = sDialogWidth_ - left;
    // Centres the message right of the picture, then shifts it 5 units left. At scale 1, left 200,
    // dialog width 580 and message width 300 give 200 + 40 - 5 = 235.
    messageLabel_->setX(static_cast<int>(left + (space - messageLabel_->width()) / 2 - layoutScale(5)));
}

}  // namespace game
