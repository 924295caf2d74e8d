/*
 * Draws a progress bar with its numbers centred over it. setProgress() changes the values and only
 * asks for a new layout; draw() later measures both parts, centres them on each other and takes
 * the larger width and height as the control's own size.
 */
#include "game/screens/component/activity/TaskItemProgress.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/ViewParts.h"
#include "platform/ui/Scale3Image.h"

namespace game {
using framework::layoutScale;

TaskItemProgress::TaskItemProgress(double width) {
    setTouchable(false);
    bar_ = std::make_shared<platform::ProgressBar>();
    bar_->setBackgroundSkin(ViewParts::barSkin("hall-progressbar-background"));
    bar_->setFillSkin(ViewParts::barSkin("hall-progressbar-green-fill"));
    bar_->setPadding(layoutScale(FILL_MARGIN));
    bar_->setMinimum(0);
    // The bar runs from 0 to 1, so setProgress() hands it a share and not the raw count.
    bar_->setMaximum(1);
    bar_->setSize(width, layoutScale(BAR_HEIGHT));
    addChild(bar_);
    label_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(
        *label_, makeBitmapFontFormat("NUMBER_FONT", layoutScale(FONT_SIZE), 0xFFFFFF, "center"));
    label_->setTouchable(false);
    addChild(label_);
    setProgress(0, 1);
}

void TaskItemProgress::setProgress(int progress, int progressAll) {
    // Keeps the division below from a zero goal; a refused pair leaves the earlier numbers on
    // show.
    if (progressAll <= 0 || progress < 0) {
        return;
    }
    progress_ = progress;
    progressAll_ = progressAll;
    // The cast keeps the fraction: 3 of 5 gives 0.6, not 0. With 7 of 5 the bar stops at 1 while
    // the label still reads "7/5".
    bar_->setValue(std::min(1.0, static_cast<double>(progress) / progressAll));
    label_->setText(std::to_string(progress) + "/" + std::to_string(progressAll));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TaskItemProgress::draw() {
    // Both are validated before measuring, so that the sizes fit the current text. Offsets are cut
    // to whole pixels: a label 41 wide in a width of 160 starts at 59.
    bar_->validate();
    label_->validate();
    const double w = std::max(bar_->width(), label_->width());
    const double h = std::max(bar_->height(), label_->height());
    bar_->setPosition(std::trunc((w - bar_->width()) / 2), std::trunc((h - bar_->height()) / 2));
    label_->setPosition(std::trunc((w - label_->width()) / 2), std::trunc((h - label_->height()) / 2));
    setSize(w, h);
    platform::Control::draw();
}

}  // namespace game
