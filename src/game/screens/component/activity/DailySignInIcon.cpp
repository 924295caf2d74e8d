/*
 * Creates the tile's parts once in the constructor and leaves the date to the layout pass, where
 * both texts are filled in, measured and centred. Asking for a new date therefore only invalidates
 * the control, and the text getters return what the last pass wrote.
 */
#include "game/screens/component/activity/DailySignInIcon.h"

#include <cmath>
#include <cstdio>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

DailySignInIcon::DailySignInIcon() {
    build();
}

void DailySignInIcon::build() {
    const TextFormatManager& formats = TextFormatManager::instance();
    tile_ = ActivityViewParts::picture("act-icon-daily-sign-in-background");
    addChild(tile_);
    dayLabel_ = ActivityViewParts::label(formats.activityDailySignInIconDayFmt);
    addChild(dayLabel_);
    monthLabel_ = ActivityViewParts::label(formats.activityDailySignInIconMonthFmt);
    addChild(monthLabel_);
    tick_ = ActivityViewParts::picture("act-daily-sign-in-selected-circle");
    tick_->setVisible(false);
    addChild(tick_);
    setTouchable(false);
    setSize(tile_->width(), tile_->height());
}

// Only visibility changes here, so no layout pass is requested; draw() places the tick even while
// it is hidden.
void DailySignInIcon::setIsCompleted(bool completed) {
    completed_ = completed;
    tick_->setVisible(completed);
}

void DailySignInIcon::refreshDate() {
    invalidate();
}

const std::string& DailySignInIcon::dayText() const {
    return dayLabel_->text();
}

const std::string& DailySignInIcon::monthText() const {
    return monthLabel_->text();
}

void DailySignInIcon::draw() {
    const std::tm now = ActivityViewParts::localNow();
    char day[8];
    std::snprintf(day, sizeof day, "%02d", now.tm_mday);
    dayLabel_->setText(day);
    // tm_mon counts from 0, so January takes entry 0 of the array.
    monthLabel_->setText(ActivityViewParts::arrayText("COMMON.SHORT_MONTH_ARR", now.tm_mon));
    // Both labels are validated after their texts change and before their sizes are read, since
    // the centring depends on the new sizes.
    dayLabel_->validate();
    monthLabel_->validate();
    const double w = tile_->width(), h = tile_->height();
    // Day and month are centred as one block: with h = 100 and heights 40 and 20, the day goes to
    // y = 20 and the month to y = 60.
    const double block = dayLabel_->height() + monthLabel_->height();
    dayLabel_->setPosition(std::floor((w - dayLabel_->width()) / 2), std::floor((h - block) / 2));
    monthLabel_->setPosition(std::floor((w - monthLabel_->width()) / 2),
                             dayLabel_->y() + dayLabel_->height());
    // The tick sits in the tile's lower-right corner.
    tick_->setPosition(w - tick_->width() * 0.8, h - tick_->height() * 0.8);
}

}  // namespace game
