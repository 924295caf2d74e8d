/*
 * Draws the title tab in one of three looks, with a centred label and, when there is room, an icon
 * at either end. The look picks pictures and text format once in the constructor; draw then
 * decides about the icons from the label's measured width. The icons are therefore not children
 * until the first draw.
 */
#include "game/screens/component/room/SuperLottoPanelTitle.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

using framework::layoutScale;

// A look that is neither LIGHT nor DARK falls to the pressed format.
TextFormatPtr formatOf(const std::string& look) {
    TextFormatManager& formats = TextFormatManager::instance();
    if (look == SuperLottoPanelTitle::LIGHT) {
        return formats.lottoTtileLightFmt;
    }
    return look == SuperLottoPanelTitle::DARK ? formats.lottoTtileDarkFmt : formats.lottoTtileDarkDownFmt;
}

}  // namespace

SuperLottoPanelTitle::SuperLottoPanelTitle(const std::string& look) : look_(look) {
    setName("SuperLottoPanelTitle");
    setTouchable(false);
    const std::string picture = "super-lotto-title-" + look;
    auto tab = std::make_shared<platform::Scale3Image>(MainAtlas::texture(picture), layoutScale(20),
                                                       layoutScale(140));
    tab->setWidth(layoutScale(TAB_WIDTH));
    tab->setHeight(layoutScale(TAB_HEIGHT));
    tab_ = tab;
    addChild(tab_);
    // The pressed dark look shares the dark icons.
    const std::string icon = std::string("super-lotto-title-") + (look == LIGHT ? "light" : "dark") + "-icon";
    leftIcon_ = SuperLottoParts::picture(icon);
    rightIcon_ = SuperLottoParts::picture(icon);
    // Mirrored about its own x, the right icon extends to the left of its position, which is why
    // draw places it by its right edge.
    rightIcon_->setScaleX(-1);
    label_ = SuperLottoParts::label(formatOf(look));
    label_->setText(SuperLottoParts::text("LOTTO.TITLE"));
    addChild(label_);
    setSize(layoutScale(TAB_WIDTH), layoutScale(TAB_HEIGHT));
}

double SuperLottoPanelTitle::viewHeight() {
    return layoutScale(VIEW_HEIGHT);
}

// Tells the outcome of the latest draw.
bool SuperLottoPanelTitle::sideIconsShown() const {
    return leftIcon_->parent() == this;
}

void SuperLottoPanelTitle::redraw() {
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void SuperLottoPanelTitle::draw() {
    label_->validate();
    const double width = layoutScale(TAB_WIDTH);
    const double row = viewHeight();
    // Centred in the visible row, not in the tab's full height.
    label_->setPosition(std::round((width - label_->width()) / 2), std::round((row - label_->height()) / 2));
    if (label_->width() < width - layoutScale(ICON_ROOM)) {
        // At the very ends, so that a label of almost the full room stays clear of them.
        const double gap = layoutScale(2);
        leftIcon_->setPosition(gap, std::round((row - leftIcon_->height()) / 2));
        rightIcon_->setPosition(width - gap, std::round((row - rightIcon_->height()) / 2));
        addChild(leftIcon_);
        addChild(rightIcon_);
    } else {
        // A label that has grown too wide takes away icons shown by an earlier draw.
        leftIcon_->removeFromParent();
        rightIcon_->removeFromParent();
    }
}

}  // namespace game
