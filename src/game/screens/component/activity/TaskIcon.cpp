/*
 * Shows the day of the month over a fixed-size background. The number is read from the local clock
 * only in resetDate(), so whoever owns the icon has to call that when the day changes; drawing
 * merely places the text.
 */
#include "game/screens/component/activity/TaskIcon.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/util/LocalDate.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

TaskIcon::TaskIcon() {
    const double width = framework::layoutScale(ICON_WIDTH);
    const double height = framework::layoutScale(ICON_HEIGHT);
    background_ = std::make_shared<platform::Image>(MainAtlas::texture("act-task-icon"), "act-task-icon");
    background_->setWidth(width);
    background_->setHeight(height);
    background_->setTouchable(false);
    addChild(background_);
    label_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label_, TextFormatManager::instance().taskIconFmt);
    label_->setTouchable(false);
    addChild(label_);
    setSize(width, height);
    resetDate();
}

void TaskIcon::resetDate() {
    const auto today = LocalDate::localTime(LocalDate::nowEpochMs());
    // No local time leaves the text empty.
    label_->setText(today ? std::to_string(today->tm_mday) : std::string());
    // A change from 9 to 10 alters the text's width, so it has to be centred again.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TaskIcon::draw() {
    label_->validate();
    // Centred on the leaf below the calendar's binding.
    label_->setPosition(std::trunc((width() - label_->width()) / 2),
                        std::trunc((height() - label_->height()) / 2 + height() * 0.08));
    platform::Control::draw();
}

}  // namespace game
