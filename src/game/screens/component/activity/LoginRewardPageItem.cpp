/*
 * Keeps both looks of a tile as ready-made children and switches between them by visibility.
 * setLight() and setMonthDay() invalidate only on a real change; draw() fills in the day range if
 * it is stale, applies the look and then positions the texts by their measured sizes. The
 * background is a child of the page's layer and not of the tile, so it is shown, hidden and moved
 * separately.
 */
#include "game/screens/component/activity/LoginRewardPageItem.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/util/MainAtlas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

std::shared_ptr<platform::Scale3Image> threeSlice(const std::string& name) {
    auto image = std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), L(20), L(80));
    image->setTouchable(false);
    return image;
}

}  // namespace

LoginRewardPageItem::LoginRewardPageItem(int index, platform::DisplayObjectContainer& backgroundLayer)
    : index_(index), backgroundLayer_(backgroundLayer) {
    setSize(L(ITEM_WIDTH), L(ITEM_HEIGHT));
    setTouchable(false);
}

void LoginRewardPageItem::initialize() {
    const TextFormatManager& formats = TextFormatManager::instance();
    background_ = threeSlice("login-reward-page-item-bg");
    background_->setSize(L(ITEM_WIDTH), L(ITEM_HEIGHT));
    // Outside the tile's own coordinates the background needs the tile's position in the page
    // instead of 0, 0.
    background_->setPosition(x(), y());
    backgroundLayer_.addChild(background_);
    const std::string suffix = std::to_string(index_);
    darkChips_ = ActivityViewParts::picture("login-reward-chips-dark-" + suffix);
    lightChips_ = ActivityViewParts::picture("login-reward-chips-light-" + suffix);
    for (const auto& chips : {darkChips_, lightChips_}) {
        chips->setPosition(std::floor((L(ITEM_WIDTH) - chips->width()) / 2),
                           std::floor((L(ITEM_HEIGHT) - chips->height()) / 2));
        addChild(chips);
    }
    chipText_ = ActivityViewParts::label(formats.loginRewardItemDayFmt);
    chipText_->setText(ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_CHIP", index_));
    addChild(chipText_);
    dayBadge_ = threeSlice("login-reward-day-bg");
    addChild(dayBadge_);
    darkRange_ = ActivityViewParts::label(formats.loginRewardItemDayFmt);
    lightRange_ = ActivityViewParts::label(formats.loginRewardItemLightDayFmt);
    addChild(darkRange_);
    addChild(lightRange_);
}

void LoginRewardPageItem::setLight(bool light) {
    if (light_ != light) {
        light_ = light;
        invalidate();
    }
}

void LoginRewardPageItem::setMonthDay(int monthDay) {
    if (monthDay_ != monthDay) {
        monthDay_ = monthDay;
        // Tiles 0 to 4 have fixed ranges, so a new month length needs no redraw there.
        if (index_ == 5) {
            rangesSet_ = false;
            invalidate();
        }
    }
}

void LoginRewardPageItem::placeAt(double px, double py) {
    setPosition(px, py);
    // Before initialize() there is no background yet; it picks up the tile's position when it is
    // created.
    if (background_) {
        background_->setPosition(px, py);
    }
}

const std::string& LoginRewardPageItem::rangeText() const {
    static const std::string none;
    return darkRange_ ? darkRange_->text() : none;
}

void LoginRewardPageItem::setRanges() {
    // Tile 2 covers 11 to 15. Tile 5 starts at 26 and ends on the month's last day, 28 or 31 for
    // example; with a count of 0 or the initial -1 it ends at 5 * 6 = 30.
    const int last = index_ == 5 && monthDay_ > 0 ? monthDay_ : 5 * (index_ + 1);
    const std::string range =
        ActivityViewParts::text("ACTIVITY.ACT_LOGIN_REWARD_ITEM_DAY", {5 * index_ + 1, last});
    darkRange_->setText(range);
    lightRange_->setText(range);
    rangesSet_ = true;
}

void LoginRewardPageItem::draw() {
    if (!rangesSet_) {
        setRanges();
    }
    // A lit tile hides its own background and leaves that place to the page's highlight.
    background_->setVisible(!light_);
    background_->setPosition(x(), y());
    darkChips_->setVisible(!light_);
    chipText_->setVisible(!light_);
    darkRange_->setVisible(!light_);
    lightChips_->setVisible(light_);
    dayBadge_->setVisible(light_);
    lightRange_->setVisible(light_);

    const double w = L(ITEM_WIDTH), h = L(ITEM_HEIGHT);
    chipText_->validate();
    chipText_->setPosition(std::floor((w - chipText_->width()) / 2), L(6));
    // Both ranges are measured though one is hidden, since the badge below takes its size from
    // lightRange_.
    for (const auto& range : {darkRange_, lightRange_}) {
        range->validate();
        range->setPosition(std::floor((w - range->width()) / 2), std::floor(h - range->height() - L(8)));
    }
    // The badge adds 10 units on each side of the text and 3 above and below, and is at least 60
    // wide: a text 30 wide gets 60, one of 50 gets 70.
    dayBadge_->setSize(std::max(lightRange_->width() + L(20), L(60)), lightRange_->height() + L(6));
    dayBadge_->setPosition(std::floor((w - dayBadge_->width()) / 2), lightRange_->y() - L(3));
}

}  // namespace game
