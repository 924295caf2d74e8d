/*
 * Builds the two-line button, keeps its icon and text laid out, and turns touches into a TRIGGERED
 * event. The constructor creates both skins at one size and shows one at a time; setPressed()
 * swaps them. A new amount goes through setChipsText(), which marks the layout stale so that
 * draw() centres the lines again. Touches pass a hold check first, and TouchHelper judges only
 * those that get through.
 */
#include "game/screens/component/room/TwoLinesLabelButton.h"

#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/util/Formatter.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"

namespace game {

namespace {

CentredLabelPtr line(double size, std::uint32_t color, double x, double width) {
    auto label = std::make_shared<CentredLabel>();
    TextFormatManager::instance().tryUseBitmapFont(
        *label,
        makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, framework::layoutScale(size), color));
    label->setArea(x, width);
    label->setTouchable(false);
    return label;
}

// A missing translation still yields a usable line: without either text, "500" becomes "$500".
std::string buyInText(const std::string& amount) {
    const std::string currency = framework::Localization::getText("COMMON.CURRENCY_LABEL").value_or("$");
    return framework::Localization::getText("ROOM.BUY_IN_CHIPS", {currency, amount})
        .value_or(currency + amount);
}

}  // namespace

TwoLinesLabelButton::TwoLinesLabelButton(const std::string& label, platform::TexturePtr iconTexture)
    : label_(label) {
    const double width = OperationButton::sideWidth();
    const double height = framework::layoutScale(HEIGHT);
    upSkin_ = OperationButton::threeSliceSkin(OperationButton::blueUpSkinTexture(), width);
    upSkin_->setHeight(height);
    downSkin_ = OperationButton::threeSliceSkin(OperationButton::blueDownSkinTexture(), width);
    downSkin_->setHeight(height);
    downSkin_->setVisible(false);
    addChild(upSkin_);
    addChild(downSkin_);
    icon_ = std::make_shared<platform::Image>(std::move(iconTexture), "two-line button icon");
    icon_->setTouchable(false);
    addChild(icon_);
    // The lines share the width right of the icon: with width 300, icon 60 and left margin 16,
    // space is 224 and both lines start at x 76.
    const double space = width - icon_->width() - framework::layoutScale(ICON_LEFT);
    labelLine_ = line(LABEL_SIZE, OperationButton::LABEL_UP_COLOR, width - space, space);
    labelLine_->setText(label_);
    addChild(labelLine_);
    chipsLine_ = line(CHIPS_SIZE, CHIPS_COLOR, width - space, space);
    addChild(chipsLine_);
    // Shows a zero amount until setBuyInChips() is called.
    setChipsText(buyInText(Formatter::formatNumberWithSplit(0)));
    setMaxHeight(height);
    setSize(width, height);
    addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onTouch(*touch);
            }
        },
        this);
}

TwoLinesLabelButton::~TwoLinesLabelButton() = default;

void TwoLinesLabelButton::setBuyInChips(double chips) {
    setChipsText(buyInText(Formatter::formatBigNumber(chips)));
}

void TwoLinesLabelButton::setChipsText(std::string text) {
    chipsText_ = std::move(text);
    chipsLine_->setText(chipsText_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TwoLinesLabelButton::onTouch(platform::TouchEvent& event) {
    if (auto began = event.getTouch(this, platform::TouchPhase::Began)) {
        // Decided once, when the touch begins, so a press begun during the hold stays ignored even
        // if it ends after the hold is over.
        heldPress_ = began->timestamp < pressesHeldUntil_;
    }
    // A held press never reaches touchHelper_, so it neither shows the down skin nor triggers. The
    // flag is cleared when the touch ends or the next one begins.
    if (heldPress_) {
        if (event.getTouch(this, platform::TouchPhase::Ended)) {
            heldPress_ = false;
        }
        return;
    }
    switch (touchHelper_.check(event, this)) {
        case TouchHelper::TOUCH_BEGIN:
            setPressed(true);
            break;
        case TouchHelper::CLICK:
            setPressed(false);
            dispatchEventWith(platform::Event::TRIGGERED);
            break;
        default:
            setPressed(false);
            break;
    }
}

void TwoLinesLabelButton::setPressed(bool pressed) {
    pressed_ = pressed;
    upSkin_->setVisible(!pressed);
    downSkin_->setVisible(pressed);
}

void TwoLinesLabelButton::draw() {
    const double height = actualHeight();
    const double left = framework::layoutScale(ICON_LEFT);
    icon_->setPosition(left, std::trunc((height - icon_->height()) / 2));
    // Both heights are read below, so the labels must measure their current text first.
    labelLine_->validate();
    chipsLine_->validate();
    const double gap = framework::layoutScale(LINE_GAP);
    // The two lines are centred as one block: with height 72, lines of 24 and 20 and a gap of 4,
    // the block is 48, so the lines sit at y 12 and 40.
    const double block = labelLine_->height() + gap + chipsLine_->height();
    labelLine_->setY(std::trunc((height - block) / 2));
    chipsLine_->setY(labelLine_->y() + labelLine_->height() + gap);
}

}  // namespace game
