/*
 * Cycles through a fixed list of texts, with statusFlag_ as the only state that changes. The
 * constructor sizes the button once for its widest text, trigger() advances the state, and draw()
 * places the icon, separator and label again for the text now shown.
 */
#include "game/screens/component/normalHall/createRoom/FilterButton.h"

#include <algorithm>

#include "framework/util/Layout.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

using framework::layoutScale;

FilterButton::FilterButton(const platform::TexturePtr& icon, std::vector<std::string> labels)
    : DynamicHitAreaButton(
          DefaultPopUp::threeSliceSkin(DefaultPopUp::blueUpScale3Textures, "common-blue-btn-up"),
          DefaultPopUp::threeSliceSkin(DefaultPopUp::blueDownScale3Textures, "common-blue-btn-down")),
      labels_(std::move(labels)) {
    icon_ = std::make_shared<platform::Image>(icon);
    icon_->setTouchable(false);
    addChild(icon_);
    split_ =
        std::make_shared<platform::Image>(MainAtlas::texture("chat-btn-group-split"), "chat-btn-group-split");
    split_->setTouchable(false);
    addChild(split_);
    label_ = HallText::label(HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, 0xFFFFFF));
    label_->setText(shownLabel());
    addChild(label_);
    label_->validate();
    setMinWidth(layoutScale(MIN_WIDTH));
    // Each text is put into the label in turn to measure it, so the button keeps its width as the
    // states change. A widest text of 100 gives 52 + 40 + 100 = 192; one of 60 gives 152, which is
    // raised to 160. The shown text is put back afterwards.
    double widest = 0;
    for (const std::string& text : labels_) {
        label_->setText(text);
        label_->validate();
        widest = std::max(widest, label_->width());
    }
    label_->setText(shownLabel());
    setSize(std::max(layoutScale(MIN_WIDTH), layoutScale(ICON_ZONE + 40) + widest), layoutScale(HEIGHT));
}

const std::string& FilterButton::shownLabel() const {
    // The method returns a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    return statusFlag_ >= 0 && statusFlag_ < static_cast<int>(labels_.size())
               ? labels_[static_cast<std::size_t>(statusFlag_)]
               : none;
}

void FilterButton::trigger() {
    const int count = static_cast<int>(labels_.size());
    // With three labels, state 2 goes to (2 + 1) % 3 = 0. An empty list is handled apart to avoid
    // a division by zero.
    statusFlag_ = count > 0 ? (statusFlag_ + 1) % count : 0;
    if (count >= 2) {
        label_->setText(shownLabel());
        invalidate(INVALIDATION_FLAG_DATA);
    }
    // Called last, so whatever the base class runs on a tap already sees the new state.
    DynamicHitAreaButton::trigger();
}

void FilterButton::draw() {
    DynamicHitAreaButton::draw();
    const double h = actualHeight();
    const double zone = layoutScale(ICON_ZONE);
    icon_->setPosition((zone - icon_->width()) / 2, (h - icon_->height()) / 2);
    split_->setSize(std::max(1.0, layoutScale(2)), std::min(h, layoutScale(SPLIT_HEIGHT)));
    split_->setPosition(icon_->x() + icon_->width() + layoutScale(SPLIT_GAP), (h - split_->height()) / 2);
    label_->validate();
    // Centres the label in the width right of the icon zone: for width 192 and a label of 100, 46
    // + 26 = 72, leaving 20 on either side.
    label_->setPosition((actualWidth() - label_->width()) / 2 + zone / 2, (h - label_->height()) / 2);
}

}  // namespace game
