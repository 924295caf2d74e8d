/*
 * Measures and draws a wrapped text row whose height follows its text. setData asks for a redraw
 * only when the text differs; draw then lays the text out, sets the row's size and lets the
 * subclass place its pictures. Touches bypass draw: they change the format and call
 * placeDecoration with the last size.
 */
#include "game/screens/component/room/ChatTextRow.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/room/PlainTextField.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"

namespace game {
namespace {

using framework::layoutScale;

constexpr double kFallbackSize = 24;
constexpr std::uint32_t kFallbackColor = 0xFFFFFF;
constexpr double kMeasuringHeight = 100000;
constexpr double kFieldMargins = 4;

}  // namespace

ChatTextRow::ChatTextRow(Look look) : look_(std::move(look)) {}

void ChatTextRow::initialize() {
    // A clear area under everything, so that the whole row takes the touch.
    area_ = std::make_shared<platform::Quad>(1, 1, 0x000000);
    area_->setAlpha(0);
    addChildAt(area_, 0);
    field_ = PlainTextField::make(look_.normal, layoutScale(look_.textWidth), layoutScale(kFallbackSize),
                                  kFallbackColor);
    field_->setPosition(layoutScale(look_.textInset), layoutScale(look_.textTop));
    addChild(field_);
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
}

void ChatTextRow::setData(std::any data) {
    // Read before the data is moved into the base class, as it is gone from here afterwards.
    std::string text = textOf(data);
    ListItemRenderer::setData(std::move(data));
    if (text != text_) {
        text_ = std::move(text);
        textChanged_ = true;
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void ChatTextRow::draw() {
    if (textChanged_) {
        textChanged_ = false;
        ++layouts_;
        // The box is made very tall first so that no line is cut while measuring, then shrunk to
        // the measured height plus a margin.
        field_->setBoxSize(layoutScale(look_.textWidth), kMeasuringHeight);
        field_->setText(text_);
        field_->setBoxSize(layoutScale(look_.textWidth), field_->textHeight() + kFieldMargins);
    }
    // NaN means that no width was set on the row; the text width plus both insets is used then.
    const double width =
        std::isnan(explicitWidth()) ? layoutScale(look_.textInset * 2 + look_.textWidth) : explicitWidth();
    const double height = std::round(layoutScale(look_.textTop + look_.extraHeight) + field_->textHeight());
    setSizeInternal(width, height, false);
    area_->setWidth(width);
    area_->setHeight(height);
    placeDecoration(width, height, pressed_);
}

void ChatTextRow::onTouch(platform::TouchEvent& event) {
    const int phase = touch_.check(event, this);
    if (phase == TouchHelper::TOUCH_BEGIN) {
        setPressed(true);
        return;
    }
    setPressed(false);
    if (phase == TouchHelper::CLICK && owner()) {
        owner()->dispatchEventWith(ITEM_SELECTED, false, text_);
    }
}

void ChatTextRow::setPressed(bool pressed) {
    // There is no field before initialize, and an unchanged state needs no new format.
    if (pressed == pressed_ || !field_) {
        return;
    }
    pressed_ = pressed;
    PlainTextField::applyFormat(*field_, pressed ? look_.pressed : look_.normal);
    placeDecoration(actualWidth(), actualHeight(), pressed_);
}

}  // namespace game
