/*
 * Shows one record as a row of six tiles with a centred tip above and the login count and today's
 * reward below. setData() and setPageHeight() store values and invalidate; draw() writes the texts
 * once per record, lays everything out, and then either starts the slide or puts the highlight
 * straight on today's tile. sliding_ links draw() and the tween: while it is set, draw() leaves
 * the lights and the highlight's x to the animation.
 */
#include "game/screens/component/activity/LoginRewardPage.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/screens/component/activity/LoginRewardPageItem.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

constexpr double TIP_Y = 14, ROW_Y = 78, LABEL_GAP = 14;

}  // namespace

LoginRewardPage::LoginRewardPage(double width, double height) : width_(width), height_(height) {
    setSize(width, height);
}

// The juggler may still hold tweens that drive these two children, so they are taken out before
// the page goes. With no current application there is no juggler to ask.
LoginRewardPage::~LoginRewardPage() {
    if (platform::Application* app = platform::Application::current()) {
        if (highlight_) {
            app->juggler().removeTweens(highlight_.get());
        }
        if (todayReward_) {
            app->juggler().removeTweens(todayReward_.get());
        }
    }
}

void LoginRewardPage::setData(std::shared_ptr<const LoginRewardVO> record) {
    data_ = std::move(record);
    // The texts wait for draw(), since the labels do not exist before initialize().
    newRecord_ = true;
    invalidate();
}

void LoginRewardPage::setPageHeight(double height) {
    height_ = height;
    setSize(width_, height);
    invalidate();
}

void LoginRewardPage::initialize() {
    const TextFormatManager& formats = TextFormatManager::instance();
    panel_ = ActivityViewParts::panel("login-reward-bg-up");
    addChild(panel_);
    // The child order gives the drawing order: panel, tile backgrounds, highlight, then the tiles.
    // The moving highlight thus passes over the backgrounds but under the chips and day ranges.
    backgrounds_ = std::make_shared<platform::Sprite>();
    backgrounds_->setTouchable(false);
    addChild(backgrounds_);
    highlight_ = ActivityViewParts::picture("login-reward-item-bg", L(LoginRewardPageItem::ITEM_WIDTH),
                                            L(LoginRewardPageItem::ITEM_HEIGHT));
    addChild(highlight_);
    for (int i = 0; i < LoginRewardVO::TIERS; ++i) {
        items_[i] = std::make_shared<LoginRewardPageItem>(i, *backgrounds_);
        addChild(items_[i]);
    }
    tip_ = ActivityViewParts::label(formats.loginRewardFinalTipFmt, true, width_ - L(48));
    label_ = ActivityViewParts::label(formats.loginRewardChipLabelFmt, true, width_ - L(48));
    addChild(tip_);
    addChild(label_);
    todayReward_ = std::make_shared<platform::Sprite>();
    todayReward_->setTouchable(false);
    chips_ = ActivityViewParts::label(formats.loginRewardChipFmt);
    extra_ = ActivityViewParts::label(formats.loginRewardExtraFmt);
    todayReward_->addChild(chips_);
    todayReward_->addChild(extra_);
    addChild(todayReward_);
}

void LoginRewardPage::showRecord(const LoginRewardVO& record) {
    // Casting NaN to int is undefined, so an absent count becomes 0; the last tile then falls back
    // to day 30.
    const int days = std::isnan(record.monthDays) ? 0 : static_cast<int>(record.monthDays);
    tip_->setText(ActivityViewParts::text("ACTIVITY.ACT_LOGIN_REWARD_FINAL_REWARD", {days}));
    label_->setText(ActivityViewParts::text("ACTIVITY.ACT_LOGIN_REWARD_CHIP_REWARD", {record.loginDays}));
    chips_->setText(ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_CHIP", record.todayIndex));
    extra_->setText(ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_EXTRA", record.todayIndex));
    extra_->setVisible(record.isExtraRewardDay);
    for (const auto& item : items_) {
        item->setMonthDay(days);
    }
}

void LoginRewardPage::layoutPage() {
    panel_->setSize(width_, height_);
    // The gap is negative, so neighbours overlap by 4 units: the step is 108 - 4 = 104 and the row
    // is 5 * 104 + 108 = 628 units wide.
    const double step = L(LoginRewardPageItem::ITEM_WIDTH + LoginRewardPageItem::ITEM_GAP_X);
    const double rowWidth = step * (LoginRewardVO::TIERS - 1) + L(LoginRewardPageItem::ITEM_WIDTH);
    const double x0 = std::floor((width_ - rowWidth) / 2);
    for (int i = 0; i < LoginRewardVO::TIERS; ++i) {
        items_[i]->placeAt(x0 + i * step, L(ROW_Y));
    }
    // Only y is set here. The x belongs to standStill() or the running slide, and a redraw must
    // not disturb it.
    highlight_->setY(L(ROW_Y));
    tip_->validate();
    tip_->setPosition(std::floor((width_ - tip_->width()) / 2), L(TIP_Y));
    label_->validate();
    const double labelY = L(ROW_Y + LoginRewardPageItem::ITEM_HEIGHT + LABEL_GAP);
    label_->setPosition(std::floor((width_ - label_->width()) / 2), labelY);

    // Today's reward: chips and extra on one line, centred together, the extra first for right-to-left text.
    chips_->validate();
    extra_->validate();
    const bool rtl =
        TextFormatManager::instance().textDirection.value_or("") == TextFormatManager::TEXT_DIRECTION_RTL;
    const double gap = L(12);
    // At unit scale, chips 100 wide and an extra 60 wide give a total of 100 + 12 + 60 = 172; in
    // left-to-right order the extra starts at 112, and the pivot lies at x 86. A hidden extra adds
    // neither width nor gap.
    double total = chips_->width();
    if (extra_->visible()) {
        total += gap + extra_->width();
        const auto& first = rtl ? extra_ : chips_;
        const auto& second = rtl ? chips_ : extra_;
        first->setX(0);
        second->setX(first->width() + gap);
    } else {
        chips_->setX(0);
    }
    const double lineHeight = std::max(chips_->height(), extra_->visible() ? extra_->height() : 0.0);
    chips_->setY(std::floor((lineHeight - chips_->height()) / 2));
    extra_->setY(std::floor((lineHeight - extra_->height()) / 2));
    // It scales about its own centre.
    todayReward_->setPivotX(std::floor(total / 2));
    todayReward_->setPivotY(std::floor(lineHeight / 2));
    todayReward_->setPosition(std::floor(width_ / 2),
                              labelY + label_->height() + L(4) + std::floor(lineHeight / 2));
}

void LoginRewardPage::draw() {
    if (!data_) {
        return;
    }
    if (newRecord_) {
        showRecord(*data_);
        newRecord_ = false;
    }
    layoutPage();
    // A redraw in mid-slide, for a new height say, still refreshes texts and layout above, but
    // does not restart the animation or light a tile early.
    if (sliding_) {
        return;
    }
    // The tiles go dark first, so one lit for an earlier record does not stay lit beside today's.
    for (const auto& item : items_) {
        item->setLight(false);
    }
    if (data_->isTodayFirstLogin) {
        startSlide(*data_);
    } else {
        standStill(*data_);
    }
}

void LoginRewardPage::standStill(const LoginRewardVO& record) {
    // todayIndex must lie between 0 and 5, as it indexes items_ directly.
    LoginRewardPageItem& today = *items_[record.todayIndex];
    today.setLight(true);
    highlight_->setX(today.x());
    todayReward_->setScale(1);
    todayReward_->setAlpha(1);
}

void LoginRewardPage::startSlide(const LoginRewardVO& record) {
    platform::Application* app = platform::Application::current();
    if (!app) {
        // Without an application there is no juggler to run the tweens, so the end state is shown
        // at once.
        standStill(record);
        return;
    }
    sliding_ = true;
    const int index = record.todayIndex;
    items_[index]->setLight(false);
    highlight_->setX(items_[0]->x());
    // The tween engine's default easing: a quadratic ease-out.
    auto slide = std::make_shared<platform::Tween>(highlight_, SLIDE_SECONDS, "easeOut");
    slide->animate("x", items_[index]->x());
    // The callback holds the page weakly: a tween that outlives the page neither keeps it alive
    // nor touches it.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    slide->setOnComplete([weak, index] {
        if (auto self = weak.lock()) {
            auto& page = static_cast<LoginRewardPage&>(*self);
            page.sliding_ = false;
            page.items_[index]->setLight(true);
        }
    });
    // Removing earlier tweens first keeps two of them from driving the same property.
    app->juggler().removeTweens(highlight_.get());
    app->juggler().add(slide);

    todayReward_->setScale(3);
    todayReward_->setAlpha(0);
    auto grow = std::make_shared<platform::Tween>(todayReward_, 0.5, "easeInOutBack");
    // Half a second of delay and half a second of growth end at 1 second, together with the slide,
    // so the reward appears during the slide's second half.
    grow->animate("scale", 1).animate("alpha", 1).setDelay(0.5);
    app->juggler().removeTweens(todayReward_.get());
    app->juggler().add(grow);
}

}  // namespace game
