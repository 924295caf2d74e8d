/*
 * Shows one month of sign-in records as a calendar popup, with a reward panel beside it and a page
 * of rules behind a help button. Data takes one path: show() or a month arrow looks in a cache
 * keyed by year and month, a miss goes to the server through post(), and the stored record is
 * drawn by setDisplayData(), which ends in layoutPage(). The month that arrives in reply to a
 * request without a date becomes "today", and the reward lines, the today mark and the next arrow
 * are decided by comparing with it. Drawing needs the display objects, so it returns early until
 * initialize() has built them. Opening and closing are tweens on the popup itself, and closing_
 * tells the two apart.
 */
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/LooseNumber.h"
#include "game/util/MainAtlas.h"
#include "game/util/UserDataUtil.h"
#include "game/util/Utils.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {

using framework::Value;

namespace {

// Converts design units to scaled ones. Sizes read back from display objects and POPUP_WIDTH and
// POPUP_HEIGHT are used without this conversion, so mix them only with values that have already
// passed through here.
double L(double units) {
    return framework::layoutScale(units);
}

// Layout in design units.
constexpr double HEADER_HEIGHT = 72;
// The numbers depend on each other: the grid ends at 24 + 7 * 72 = 528, 20 units before the panel
// at 548, and its bottom at 84 + 40 + 6 * 66 = 520 equals the panel's bottom at 84 + 436.
constexpr double GRID_X = 24, GRID_Y = 84, WEEK_BAND = 40, CELL_W = 72, CELL_H = 66;
constexpr double PANEL_X = 548, PANEL_Y = 84, PANEL_W = 288, PANEL_H = 436;
// Five lines of 46 starting at 114 end at 344 inside the panel, and the confirm button starts at
// 436 - 48 - 10 = 378. The 34 units between them take the overflow of a long offer text.
constexpr double SHEET_W = 120, SHEET_H = 96, LINES_Y = 114, LINE_H = 46, ICON = 44;
constexpr double BUY_W = 84, BUY_H = 40, CONFIRM_W = 220, CONFIRM_H = 48;
// The second rule column starts at 24 + 406 = 430 and ends at 836, the same right edge as the
// calendar's panel (548 + 288).
constexpr double RULE_COLUMN = 406, RULE_ROW = 145, BAR_W = 280, BAR_H = 48, CIRCLE = 42;
constexpr double TOUCH_EXTRA = 36, NAV_W = 44, NAV_H = 56, NAV_TOUCH_W = 108, NAV_TOUCH_H = 132;

// May be null, so callers test it and either skip the animation or finish the change at once.
platform::Application* app() {
    return platform::Application::current();
}

// The text part of a reward text and the icon its type code picks.
std::string rewardText(const std::string& reward) {
    // "50|$" gives "50". Without a bar, find() returns npos and substr() then keeps the whole
    // text.
    return reward.substr(0, reward.find('|'));
}

std::string rewardIcon(const std::string& reward) {
    // The code is whatever follows the first bar, compared whole: "50|$" picks the money icon,
    // while "50", "50|" and "50|$$" fall through to the days icon at the end.
    const auto bar = reward.find('|');
    const std::string code = bar == std::string::npos ? std::string{} : reward.substr(bar + 1);
    if (code == "$") {
        return "act-daily-sign-in-reward-icon-money";
    }
    if (code == "E") {
        return "act-daily-sign-in-reward-icon-exp";
    }
    if (code == "I") {
        return "act-daily-sign-in-reward-icon-props";
    }
    if (code == "V") {
        return "act-daily-sign-in-reward-icon-vip";
    }
    return "act-daily-sign-in-reward-icon-days";
}

// A missing or non-text field reads as empty, which fillRewardPanel() takes to mean that there is
// nothing to show.
std::string textField(const Value& record, const char* field) {
    const Value& value = record[field];
    return value.isText() ? value.asText() : std::string{};
}

// Entries that are not text are skipped, so the result can be shorter than the list in the record,
// and it is empty when `reward` is no list.
std::vector<std::string> rewardTexts(const Value& record) {
    std::vector<std::string> out;
    if (const auto entries = record["reward"].asList()) {
        for (const Value& entry : *entries) {
            if (entry.isText()) {
                out.push_back(entry.asText());
            }
        }
    }
    return out;
}

// A month record the popup can cache and draw: a JSON object with a year and a month from 1 to 12.
std::optional<Value> readable(const framework::HttpReply* reply) {
    if (!reply) {
        return std::nullopt;
    }
    const std::optional<Value>& record = reply->json();
    if (!record || !record->isRecord()) {
        return std::nullopt;
    }
    const auto year = LooseNumber::whole((*record)["year"]);
    const auto month = LooseNumber::whole((*record)["month"]);
    // These limits are what make the later casts to int and the lookup of the month's name at
    // month - 1 valid. A record that fails them does not enter the cache.
    if (!year || !month || *month < 1 || *month > 12 || *year < 1 || *year > 9999) {
        return std::nullopt;
    }
    return record;
}

}  // namespace

ActivityDailySignInPopupPage::ActivityDailySignInPopupPage() : CommonPopUp(WIDTH, HEIGHT) {}

ActivityDailySignInPopupPage::~ActivityDailySignInPopupPage() {
    if (platform::Application* a = app()) {
        a->juggler().removeTweens(this);
    }
}

// The month is not padded: March 2024 is "2024-3". Cache keys and todayKey_ both come from here,
// so they can be compared as plain text.
std::string ActivityDailySignInPopupPage::monthKey(long long year, long long month) {
    return std::to_string(year) + "-" + std::to_string(month);
}

// [SECTION] building

void ActivityDailySignInPopupPage::initialize() {
    // The base goes first because the close button it provides is placed and re-added below.
    CommonPopUp::initialize();
    buildHeader();
    buildCalendar();
    buildPanel();
    buildRulePage();
    // The close mark the frame picture lacks, under the base's transparent close button, which stays above
    // the pages.
    auto mark = ActivityViewParts::picture("common-close-btn-up");
    mark->setPosition(closeButton->x() + (closeButton->width() - mark->width()) / 2,
                      closeButton->y() + (closeButton->height() - mark->height()) / 2);
    addChild(mark);
    addChild(closeButton);
    // Must be set before the two calls that follow, since both return at once while it is false.
    built_ = true;
    drawEmpty();
    layoutPage();
}

// Ties a button's trigger to a member function of the popup. `down` may be null, as it is for the
// month arrows.
std::shared_ptr<platform::Button> ActivityDailySignInPopupPage::addButton(
    std::shared_ptr<platform::DisplayObject> up, std::shared_ptr<platform::DisplayObject> down,
    void (ActivityDailySignInPopupPage::*handler)()) {
    auto button = std::make_shared<DynamicHitAreaButton>(std::move(up), std::move(down));
    button->addEventListener(
        platform::Event::TRIGGERED, [this, handler](platform::Event&) { (this->*handler)(); }, this);
    return button;
}

void ActivityDailySignInPopupPage::buildHeader() {
    const TextFormatManager& formats = TextFormatManager::instance();
    title_ = ActivityViewParts::label(formats.activityDailySignInTitleFmt);
    addChild(title_);

    // Help and back are placed at the same spot in the header; layoutPage() shows one of them
    // according to the page.
    helpButton_ =
        addButton(ActivityViewParts::picture("turorial_button_up"),
                  ActivityViewParts::picture("turorial_button_down"), &ActivityDailySignInPopupPage::onHelp);
    auto backIcon = ActivityViewParts::picture("act-daily-sign-in-back", L(ICON), L(ICON));
    auto backUp = ActivityViewParts::picture("common-transparent-skin", L(ICON), L(ICON));
    auto backDown = ActivityViewParts::mirrored("common-close-btn-old-down");
    backDown->setSize(L(ICON), L(ICON));
    backButton_ = addButton(backUp, backDown, &ActivityDailySignInPopupPage::onBack);
    backButton_->setDefaultIcon(backIcon);
    for (const auto& button : {helpButton_, backButton_}) {
        // The size is read right after, for the touch area and for centring in the header, so the
        // button has to be validated first.
        button->validate();
        button->setMinTouchWidth(button->width() + L(TOUCH_EXTRA));
        button->setMinTouchHeight(button->height() + L(TOUCH_EXTRA));
        button->setPosition(L(20), std::floor((L(HEADER_HEIGHT) - button->height()) / 2));
        addChild(button);
    }
}

void ActivityDailySignInPopupPage::buildCalendar() {
    const TextFormatManager& formats = TextFormatManager::instance();
    calendarPage_ = std::make_shared<platform::Sprite>();
    addChild(calendarPage_);

    // The drawing that never changes: week band, grid lines, panel and calendar sheet.
    auto still = std::make_shared<platform::Sprite>();
    still->setTouchable(false);
    auto band = ActivityViewParts::picture("act-daily-sign-in-week-background", L(CELL_W * 7), L(WEEK_BAND));
    band->setPosition(L(GRID_X), L(GRID_Y));
    still->addChild(band);
    const double gridTop = GRID_Y + WEEK_BAND;
    // Only the inner lines are drawn, five across and six down. Moving each by half its 2-unit
    // thickness centres it on the cell edge: the first horizontal line has its middle at 124 + 66
    // = 190 and covers 189 to 191.
    for (int row = 1; row < 6; ++row) {
        auto line = ActivityViewParts::picture("act-daily-sign-in-h-line", L(CELL_W * 7), L(2));
        line->setPosition(L(GRID_X), L(gridTop + row * CELL_H) - L(1));
        still->addChild(line);
    }
    for (int column = 1; column < 7; ++column) {
        auto line = ActivityViewParts::picture("act-daily-sign-in-v-line", L(2), L(CELL_H * 6));
        line->setPosition(L(GRID_X + column * CELL_W) - L(1), L(gridTop));
        still->addChild(line);
    }
    for (int column = 0; column < 7; ++column) {
        auto name = ActivityViewParts::label(formats.activityDailySignInWeekTitleFmt);
        name->setText(ActivityViewParts::arrayText("COMMON.SHORT_DAY_OF_WEEK_ARR", column));
        still->addChild(name);
        weekNames_[column] = name;
    }
    auto panel =
        ActivityViewParts::picture("act-daily-sign-in-region-right-background", L(PANEL_W), L(PANEL_H));
    panel->setPosition(L(PANEL_X), L(PANEL_Y));
    still->addChild(panel);
    auto sheet = ActivityViewParts::picture("act-daily-sign-in-calendar-background", L(SHEET_W), L(SHEET_H));
    sheet->setPosition(L(PANEL_X + (PANEL_W - SHEET_W) / 2), L(PANEL_Y + 10));
    still->addChild(sheet);
    calendarPage_->addChild(still);
    still->flatten();

    // Under the cells: today's cell hides its own background and lets this one show.
    todayBackground_ =
        ActivityViewParts::picture("act-daily-sign-in-today-background", L(CELL_W - 2), L(CELL_H - 2));
    todayBackground_->setVisible(false);
    calendarPage_->addChild(todayBackground_);
    // Cells run row by row from the top left: index 9 is column 2 of row 1, at x = 24 + 2 * 72 =
    // 168 and y = 124 + 66 = 190. The number label gets its place in layoutPage(), because that
    // depends on the text's size.
    for (int i = 0; i < CELLS; ++i) {
        Cell& cell = cells_[i];
        cell.sprite = std::make_shared<platform::Sprite>();
        cell.sprite->setTouchable(false);
        cell.sprite->setPosition(L(GRID_X + (i % 7) * CELL_W), L(gridTop + (i / 7) * CELL_H));
        cell.background = ActivityViewParts::picture("act-daily-sign-in-valid-day-background", L(CELL_W - 2),
                                                     L(CELL_H - 2));
        // The background is 2 units smaller than the cell and moved in by 1, which leaves the grid
        // lines visible around it. The today background has the same size, so it can take this
        // one's place exactly.
        cell.background->setPosition(L(1), L(1));
        cell.number = ActivityViewParts::label(formats.activityDailySignInWeekContentFmt);
        cell.tick = ActivityViewParts::picture("act-daily-sign-in-selected-circle");
        cell.tick->setPosition(L(CELL_W) - cell.tick->width() - L(3), L(CELL_H) - cell.tick->height() - L(3));
        cell.sprite->addChild(cell.background);
        cell.sprite->addChild(cell.number);
        cell.sprite->addChild(cell.tick);
        calendarPage_->addChild(cell.sprite);
    }
}

void ActivityDailySignInPopupPage::buildPanel() {
    const TextFormatManager& formats = TextFormatManager::instance();
    monthLabel_ = ActivityViewParts::label(formats.activityDailySignInMonthFmt);
    yearLabel_ = ActivityViewParts::label(formats.activityDailySignInYearFmt);
    calendarPage_->addChild(monthLabel_);
    calendarPage_->addChild(yearLabel_);

    // Builds one month arrow; the right-hand one uses the same pictures mirrored. The touch area
    // of 108 by 132 is much larger than the 44 by 56 picture.
    auto navButton = [&](bool mirrored, void (ActivityDailySignInPopupPage::*handler)()) {
        auto skin = [&](const char* name) {
            auto image = mirrored ? ActivityViewParts::mirrored(name) : ActivityViewParts::picture(name);
            image->setSize(L(NAV_W), L(NAV_H));
            return image;
        };
        auto button = addButton(skin("act-daily-sign-in-button-nav-up"), nullptr, handler);
        button->setDisabledSkin(skin("act-daily-sign-in-button-nav-disabled"));
        button->setMinTouchWidth(L(NAV_TOUCH_W));
        button->setMinTouchHeight(L(NAV_TOUCH_H));
        button->setY(L(PANEL_Y + 10 + (SHEET_H - NAV_H) / 2));
        calendarPage_->addChild(button);
        return button;
    };
    previousButton_ = navButton(false, &ActivityDailySignInPopupPage::onPrevious);
    previousButton_->setX(L(PANEL_X + 10));
    nextButton_ = navButton(true, &ActivityDailySignInPopupPage::onNext);
    // Mirrors the left arrow's 10-unit margin: 548 + 288 - 10 - 44 = 782, so the arrow ends at
    // 826, 10 before the panel's right edge at 836.
    nextButton_->setX(L(PANEL_X + PANEL_W - 10 - NAV_W));

    for (int k = 0; k < 5; ++k) {
        Line& line = lines_[k];
        line.sprite = std::make_shared<platform::Sprite>();
        line.sprite->setPosition(L(PANEL_X), L(PANEL_Y + LINES_Y + k * LINE_H));
        line.icon = ActivityViewParts::picture("act-daily-sign-in-reward-icon-days");
        line.icon->setPosition(L(14), L((LINE_H - ICON) / 2));
        line.text = ActivityViewParts::label(formats.activityDailySignInRewardFmt);
        auto split = ActivityViewParts::picture("h_split_line", L(PANEL_W - 24), L(2));
        split->setPosition(L(12), L(LINE_H) - L(2));
        line.sprite->addChild(split);
        line.sprite->addChild(line.icon);
        line.sprite->addChild(line.text);
        line.sprite->setVisible(k == 0);
        calendarPage_->addChild(line.sprite);
    }
    dayCount_ = ActivityViewParts::label(formats.activityDailySignInRewardDaysFmt);
    // The count is drawn over the first line's icon and centred on it by layoutPage().
    lines_[0].sprite->addChild(dayCount_);

    // The text may be 288 - 40 - 84 = 164 wide. Starting at 14 it ends at 178, which leaves 12
    // units before the buy button at 190.
    offer_ = ActivityViewParts::label(formats.activityDailySignInBuyMsgFmt, true, L(PANEL_W - 40 - BUY_W));
    offer_->setPosition(L(14), 0);
    offer_->setVisible(false);
    // The offer and its button share the fifth line's sprite with that line's ordinary icon and
    // text. Whoever shows one pair has to hide the other, and hiding the sprite hides both.
    lines_[4].sprite->addChild(offer_);
    buyButton_ = addButton(ActivityViewParts::picture("common-dialog-cancel-btn-up", L(BUY_W), L(BUY_H)),
                           ActivityViewParts::picture("common-dialog-cancel-btn-down", L(BUY_W), L(BUY_H)),
                           &ActivityDailySignInPopupPage::onBuy);
    buyButton_->setLabel(ActivityViewParts::text("GIFT.BUY"));
    TextFormatManager::instance().tryUseTextField(*buyButton_, formats.activityDailySignInBuyButtonLabelFmt);
    buyButton_->setPosition(L(PANEL_W - 14 - BUY_W), L((LINE_H - BUY_H) / 2));
    buyButton_->setVisible(false);
    lines_[4].sprite->addChild(buyButton_);

    confirmButton_ = addButton(
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenUpScale3Textures, "common-green-btn-up"),
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenDownScale3Textures, "common-green-btn-down"),
        &ActivityDailySignInPopupPage::onConfirm);
    confirmButton_->setLabel(ActivityViewParts::text("COMMON.CONFIRM"));
    TextFormatManager::instance().tryUseTextField(*confirmButton_,
                                                  formats.activityDailySignInGotRewardButtonLabelFmt);
    confirmButton_->setSize(L(CONFIRM_W), L(CONFIRM_H));
    confirmButton_->setPosition(L(PANEL_X + (PANEL_W - CONFIRM_W) / 2),
                                L(PANEL_Y + PANEL_H - CONFIRM_H - 10));
    calendarPage_->addChild(confirmButton_);
}

// The rule page depends on no server data, so it is built and positioned once here. Pictures go to
// one sprite that is flattened at the end, texts to another drawn above it.
void ActivityDailySignInPopupPage::buildRulePage() {
    const TextFormatManager& formats = TextFormatManager::instance();
    rulePage_ = std::make_shared<platform::Sprite>();
    rulePage_->setTouchable(false);
    rulePage_->setVisible(false);
    addChild(rulePage_);
    auto still = std::make_shared<platform::Sprite>();
    auto texts = std::make_shared<platform::Sprite>();
    rulePage_->addChild(still);
    rulePage_->addChild(texts);
    const double ruleWidth = RULE_COLUMN - 24;
    // Adds a title with its description right below, both centred in `width`. `phase` counts from
    // 1 but the text arrays from 0, hence phase - 1. Both labels are validated before their sizes
    // are used.
    auto phaseText = [&](int phase, double x, double y, double width) {
        auto title = ActivityViewParts::label(formats.activityDailySignInRuleTitleFmt, true, L(width));
        title->setText(
            ActivityViewParts::arrayText("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_PHASE_TITLE", phase - 1));
        auto desc = ActivityViewParts::label(formats.activityDailySignInRuleContenFmt, true, L(width));
        desc->setText(
            ActivityViewParts::arrayText("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_PHASE_DESC", phase - 1));
        texts->addChild(title);
        texts->addChild(desc);
        title->validate();
        desc->validate();
        title->setPosition(std::floor(L(x) + (L(width) - title->width()) / 2), L(y));
        desc->setPosition(std::floor(L(x) + (L(width) - desc->width()) / 2), L(y) + title->height());
    };
    // Six phases fill two columns and three rows, left to right: phase 4 has column (4 - 1) % 2 =
    // 1 and row (4 - 1) / 2 = 1, so it starts at x = 430 and y = 84 + 145 = 229.
    for (int phase = 1; phase <= 6; ++phase) {
        const double columnX = GRID_X + ((phase - 1) % 2) * RULE_COLUMN;
        const double rowY = GRID_Y + ((phase - 1) / 2) * RULE_ROW;
        if (phase < 6) {
            const double barX = columnX + (RULE_COLUMN - BAR_W) / 2;
            auto bar = ActivityViewParts::picture("act-daily-sign-in-rule-background", L(BAR_W), L(BAR_H));
            bar->setPosition(L(barX), L(rowY + 8));
            still->addChild(bar);
            for (int c = 0; c < 5; ++c) {
                auto circle = ActivityViewParts::picture(
                    c < 4 ? "act-daily-sign-in-rule-circle-grey" : "act-daily-sign-in-rule-circle-yellow",
                    L(CIRCLE), L(CIRCLE));
                // Five circles are spread between 14-unit margins: the step is (280 - 28 - 42) / 4
                // = 52.5, so the last starts at 14 + 210 = 224 and ends at 266, which is 14 before
                // the bar's end.
                const double cx = barX + 14 + c * ((BAR_W - 28 - CIRCLE) / 4);
                circle->setPosition(L(cx), L(rowY + 8 + (BAR_H - CIRCLE) / 2));
                still->addChild(circle);
                auto number = ActivityViewParts::label(formats.activityDailySignInRuleDayFmt);
                // Numbers go on from phase to phase: phase 3 starts at 2 * 5 + 1 = 11 and its
                // yellow circle is 15. Five phases reach 25, and the sixth then shows ">25".
                number->setText(std::to_string((phase - 1) * 5 + c + 1));
                texts->addChild(number);
                ruleDayNumbers_.push_back(number);
                number->validate();
                number->setPosition(std::floor(circle->x() + (circle->width() - number->width()) / 2),
                                    std::floor(circle->y() + (circle->height() - number->height()) / 2));
            }
            phaseText(phase, columnX + 12, rowY + 8 + BAR_H + 6, ruleWidth);
            if (phase % 2 == 1) {
                // Towards the right-hand phase of the row.
                auto arrow = ActivityViewParts::picture("act-daily-sign-in-arrow");
                arrow->setPosition(L(columnX + RULE_COLUMN) - arrow->width() / 2,
                                   L(rowY + 8 + BAR_H / 2) - arrow->height() / 2);
                still->addChild(arrow);
            }
        } else {
            auto star = ActivityViewParts::picture("act-daily-sign-in-star");
            auto arrow = ActivityViewParts::picture("act-daily-sign-in-arrow");
            auto chips = ActivityViewParts::picture("act-daily-sign-in-chips");
            // The last phase has no bar. Its 406 units are split into halves of 203, with the star
            // centred in the left half, the chips in the right and the arrow on the border between
            // them.
            const double half = RULE_COLUMN / 2;
            star->setPosition(L(columnX + half / 2) - star->width() / 2, L(rowY + 4));
            arrow->setPosition(L(columnX + half) - arrow->width() / 2,
                               star->y() + (star->height() - arrow->height()) / 2);
            chips->setPosition(L(columnX + half + half / 2) - chips->width() / 2,
                               star->y() + (star->height() - chips->height()) / 2);
            still->addChild(star);
            still->addChild(arrow);
            still->addChild(chips);
            auto more = ActivityViewParts::label(formats.activityDailySignInRuleDayFmt);
            more->setText(">25");
            texts->addChild(more);
            more->validate();
            more->setPosition(std::floor(star->x() + (star->width() - more->width()) / 2),
                              std::floor(star->y() + (star->height() - more->height()) / 2));
            ruleDayNumbers_.push_back(more);
            // The title under the star, the description under the chips.
            const double textY = rowY + 8 + BAR_H + 6;
            auto title = ActivityViewParts::label(formats.activityDailySignInRuleTitleFmt, true, L(half - 8));
            title->setText(ActivityViewParts::arrayText("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_PHASE_TITLE", 5));
            auto desc = ActivityViewParts::label(formats.activityDailySignInRuleContenFmt, true, L(half - 8));
            desc->setText(ActivityViewParts::arrayText("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_PHASE_DESC", 5));
            texts->addChild(title);
            texts->addChild(desc);
            title->validate();
            desc->validate();
            title->setPosition(std::floor(star->x() + (star->width() - title->width()) / 2), L(textY));
            desc->setPosition(std::floor(chips->x() + (chips->width() - desc->width()) / 2), L(textY));
        }
    }
    // Flattening comes after the loop, once the last picture has been added.
    still->flatten();
}

// [SECTION] opening and closing

void ActivityDailySignInPopupPage::show() {
    platform::Application* a = app();
    // Being on the popup layer is not the same as being open: during the closing zoom the popup is
    // still there with closing_ set, and that case goes on to the code below to be opened again.
    const bool shown = platform::PopUpManager::isPopUp(this);
    if (shown && !closing_) {
        // Already open (the day changed while it was on screen): one popup, today's month again.
        setPage(0);
        loadTodayData();
        return;
    }
    if (a) {
        // Stops a closing zoom still in progress. Its completion would otherwise take the popup
        // off the layer after it had been reopened.
        a->juggler().removeTweens(this);
    }
    closing_ = false;
    if (!shown) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
    // Builds the display objects before setPage(), which would otherwise find nothing to lay out.
    validate();
    setPage(0);
    loadTodayData();
    // Comes last, so that the popup is flattened after the page was chosen and any cached month
    // was drawn.
    zoomIn();
}

void ActivityDailySignInPopupPage::zoomIn() {
    platform::Application* a = app();
    if (!a) {
        return;
    }
    setScale(0.1);
    setAlpha(0);
    // Placed once by hand, because the tween waits 0.05 seconds before its first step and the
    // scale has just changed.
    recentre();
    flatten();
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), 0.6, "easeInOut");
    tween->animate("scale", 1).animate("alpha", 1).setDelay(0.05);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    recentreEachStep(*tween);
    // The flattening lasts for the zoom and is undone here. The last recentring uses the final
    // scale of 1.
    tween->setOnComplete([weak] {
        if (auto self = weak.lock()) {
            auto& popup = static_cast<ActivityDailySignInPopupPage&>(*self);
            popup.recentre();
            popup.unflatten();
        }
    });
    a->juggler().add(tween);
}

// Scaling leaves the popup's x and y alone, so its position has to be worked out again at each
// step for it to grow and shrink around the middle of the stage.
void ActivityDailySignInPopupPage::recentreEachStep(platform::Tween& tween) {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    tween.setOnUpdate([weak] {
        if (auto self = weak.lock()) {
            static_cast<ActivityDailySignInPopupPage&>(*self).recentre();
        }
    });
}

void ActivityDailySignInPopupPage::recentre() {
    platform::Application* a = app();
    if (!a) {
        return;
    }
    // Uses the nominal size times the current scale: on a stage 1000 wide, a popup 800 wide at
    // scale 0.5 covers 400 and goes to x = 300. Rounding down keeps it on whole positions.
    setPosition(std::floor((a->stage().stageWidth() - POPUP_WIDTH * scaleX()) / 2),
                std::floor((a->stage().stageHeight() - POPUP_HEIGHT * scaleY()) / 2));
}

void ActivityDailySignInPopupPage::hide() {
    platform::Application* a = app();
    // A second call during the closing zoom does nothing, so pressing close twice does not restart
    // the animation.
    if (!platform::PopUpManager::isPopUp(this) || closing_) {
        return;
    }
    if (!a) {
        platform::PopUpManager::removePopUp(this);
        return;
    }
    // An opening zoom may still be running; left alone it would work against this tween on the
    // same scale and alpha.
    a->juggler().removeTweens(this);
    // Stays set until the popup leaves the stage or show() is called again.
    closing_ = true;
    validate();
    flatten();
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), 0.3, "easeOut");
    tween->animate("scale", 0.3).animate("alpha", 0);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    recentreEachStep(*tween);
    tween->setOnComplete([weak] {
        if (auto self = weak.lock()) {
            // Something else may have taken the popup off the layer before the tween ended, so its
            // presence is tested again.
            if (platform::PopUpManager::isPopUp(self.get())) {
                platform::PopUpManager::removePopUp(self.get());
            }
        }
    });
    a->juggler().add(tween);
}

// Runs however the popup left the stage, by the end of the zoom, by onBuy() or from outside. The
// same object can be shown again, so scale, alpha, flattening and closing_ go back to their
// resting values. The cached months stay.
void ActivityDailySignInPopupPage::removeFromStageHandler(platform::Event& e) {
    CommonPopUp::removeFromStageHandler(e);
    if (platform::Application* a = app()) {
        a->juggler().removeTweens(this);
    }
    closing_ = false;
    unflatten();
    setScale(1);
    setAlpha(1);
}

void ActivityDailySignInPopupPage::closeButtonHandler(platform::Event&) {
    hide();
}

// Forgets which month is today as well as the records, so the next loadTodayData() asks the server
// again. What is on screen stays until then.
void ActivityDailySignInPopupPage::clearDataCache() {
    dataCache_.clear();
    todayKey_.clear();
    todayYear_ = 0;
    todayMonth_ = 0;
}

void ActivityDailySignInPopupPage::ConfirmChange() {
    // The button does not exist before the popup has been initialized, and this may be called
    // before the first show().
    validate();
    if (confirmButton_) {
        confirmButton_->setEnabled(false);
    }
}

// [SECTION] loading

void ActivityDailySignInPopupPage::post(
    std::optional<std::pair<int, int>> month,
    std::function<void(ActivityDailySignInPopupPage&, const framework::HttpReply*)> done) {
    // `done` gets the reply, or null when there is no service or the request failed. Without a
    // service it is called before post() returns, so callers must have finished their own
    // preparations by then.
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        done(*this, nullptr);
        return;
    }
    framework::Value params = framework::Value::record({{"mod", "mobilesign"}, {"act", "get"}});
    // Without a month the request carries no date, and the month in the reply is taken as today's.
    if (month) {
        params.set("year", std::to_string(month->first));
        params.set("month", std::to_string(month->second));
    }
    // A request can outlive the popup. The weak reference drops the answer once the object is
    // gone, while a popup that is merely closed still receives and caches it.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The three handlers below each copy `deliver`; the shared pointer lets the copies use one
    // callback.
    auto reply = std::make_shared<decltype(done)>(std::move(done));
    auto deliver = [weak, reply](const framework::HttpReply* answer) {
        if (auto self = weak.lock()) {
            (*reply)(static_cast<ActivityDailySignInPopupPage&>(*self), answer);
        }
    };
    http->POST(
        params, [deliver](const framework::HttpReply& answer) { deliver(&answer); },
        [deliver](const framework::Value&) { deliver(nullptr); }, [deliver] { deliver(nullptr); });
}

void ActivityDailySignInPopupPage::showSpinner() {
    JuhuaAndHintManager::showJuhua(calendarPage_.get());
}

void ActivityDailySignInPopupPage::clearSpinner() {
    if (calendarPage_) {
        JuhuaAndHintManager::clear(calendarPage_.get());
    }
}

void ActivityDailySignInPopupPage::loadTodayData() {
    // Makes sure that calendarPage_ exists, since the spinner is placed on it.
    validate();
    // Once today's month is known and cached, reopening draws it without a request. To get a new
    // day's record, clearDataCache() has to run first.
    if (!todayKey_.empty()) {
        if (const auto it = dataCache_.find(todayKey_); it != dataCache_.end()) {
            setDisplayData(it->second);
            return;
        }
    }
    drawEmpty();
    showSpinner();
    post(std::nullopt, [](ActivityDailySignInPopupPage& self, const framework::HttpReply* reply) {
        self.onTodayReply(reply);
    });
}

void ActivityDailySignInPopupPage::onTodayReply(const framework::HttpReply* reply) {
    clearSpinner();
    auto record = readable(reply);
    if (!record) {
        // "0" (not logged in), "-1" (server error), an unreadable reply or no reply at all.
        Utils::badNetworkHandler();
        // The empty calendar drawn by loadTodayData() stays, with both arrows disabled, and the
        // next call asks again because todayKey_ was not set.
        return;
    }
    const long long year = *LooseNumber::whole((*record)["year"]);
    const long long month = *LooseNumber::whole((*record)["month"]);
    // Today's key, year and month must be set before the drawing below, which compares the record
    // with them to decide on rewards, today mark and next arrow.
    todayKey_ = monthKey(year, month);
    todayYear_ = static_cast<int>(year);
    todayMonth_ = static_cast<int>(month);
    // The map's own record is passed on, not a copy, so that the `ret` field drawCells() resets
    // stays reset the next time this month is drawn from the cache.
    Value& stored = dataCache_[todayKey_] = std::move(*record);
    setDisplayData(stored);
}

// Unlike loadTodayData(), this leaves the current month on screen under the spinner while the
// request runs, so a failure changes nothing that is shown.
void ActivityDailySignInPopupPage::loadByDate(int year, int month) {
    const std::string key = monthKey(year, month);
    if (const auto it = dataCache_.find(key); it != dataCache_.end()) {
        setDisplayData(it->second);
        return;
    }
    showSpinner();
    post(std::pair{year, month}, [key](ActivityDailySignInPopupPage& self,
                                       const framework::HttpReply* reply) { self.onMonthReply(key, reply); });
}

void ActivityDailySignInPopupPage::onMonthReply(const std::string& key, const framework::HttpReply* reply) {
    clearSpinner();
    // No reply at all brings the network message, while a reply that cannot be used is dropped
    // silently below.
    if (!reply) {
        Utils::badNetworkHandler();
        return;
    }
    auto record = readable(reply);
    if (!record) {
        return;  // "0", "-1" or unreadable: the month on display stays
    }
    Value& stored = dataCache_[key] = std::move(*record);
    setDisplayData(stored);
}

// [SECTION] drawing

void ActivityDailySignInPopupPage::drawEmpty() {
    if (!built_) {
        return;
    }
    // A claim still playing is ended first: its completion shows a tick, which the loop below then
    // hides again.
    finishClaim();
    monthLabel_->setText("");
    yearLabel_->setText("");
    for (Cell& cell : cells_) {
        cell.background->setVisible(false);
        cell.number->setText("");
        cell.number->setVisible(false);
        cell.tick->setVisible(false);
    }
    todayBackground_->setVisible(false);
    previousButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    lines_[4].icon->setVisible(false);
    lines_[4].text->setVisible(false);
    // The offer line is kept while a new record loads. The first four lines are not touched here
    // either; fillRewardPanel() decides on them when data arrives.
    if (!offer_->visible()) {
        lines_[4].sprite->setVisible(false);
    }
    layoutPage();
}

void ActivityDailySignInPopupPage::setDisplayData(const Value& record) {
    if (!built_) {
        return;
    }
    // The animation belongs to a cell of the month drawn before. If it ended after the redraw, it
    // would show its tick on whatever day that cell now holds.
    finishClaim();
    todayBackground_->setVisible(false);
    clearSpinner();
    const int year = static_cast<int>(LooseNumber::whole(record["year"]).value_or(0));
    const int month = static_cast<int>(LooseNumber::whole(record["month"]).value_or(1));
    displayingYear_ = year;
    displayingMonth_ = month;
    monthLabel_->setText(ActivityViewParts::arrayText("COMMON.SHORT_MONTH_ARR", month - 1));
    yearLabel_->setText(std::to_string(year));

    const Value& desc = record["desc"];
    // Counts the list's entries as they are. drawCells() ticks just those that are whole numbers
    // matching a day, so the count can be higher than the number of ticks.
    const std::size_t signedDays = desc.isList() ? desc.size() : 0;
    dayCount_->setText(std::to_string(signedDays));
    lines_[0].text->setText(ActivityViewParts::text("ACTIVITY.ACT_DAILY_SIGN_IN_CONTINUED_DAYS",
                                                    {static_cast<double>(signedDays)}));
    lines_[0].sprite->setVisible(true);
    fillRewardPanel(record, year == todayYear_ && month == todayMonth_);
    drawCells(record);

    // January of FIRST_YEAR is the oldest month that can be reached. Forward, the limit is today's
    // month: with today in March 2024, December 2023 and February 2024 have a next month and March
    // 2024 has none.
    previousButton_->setEnabled(year > FIRST_YEAR || (year == FIRST_YEAR && month > 1));
    nextButton_->setEnabled(!todayKey_.empty() &&
                            (year < todayYear_ || (year == todayYear_ && month < todayMonth_)));
    // New texts have new sizes, so the centring is done again after the last of them is set.
    layoutPage();
}

void ActivityDailySignInPopupPage::setLine(int line, const std::string& reward) {
    Line& l = lines_[line - 1];
    const std::string icon = rewardIcon(reward);
    l.icon->setTexture(MainAtlas::texture(icon));
    l.icon->setName(icon);
    l.icon->setVisible(true);
    l.text->setText(rewardText(reward));
    l.text->setVisible(true);
    l.sprite->setVisible(true);
}

void ActivityDailySignInPopupPage::fillRewardPanel(const Value& record, bool today) {
    for (int line = 2; line <= 5; ++line) {
        lines_[line - 1].sprite->setVisible(false);
    }
    offer_->setVisible(false);
    buyButton_->setVisible(false);
    if (!today) {
        return;
    }
    const std::vector<std::string> rewards = rewardTexts(record);
    const std::size_t shown = std::min<std::size_t>(rewards.size(), 3);
    for (std::size_t k = 0; k < shown; ++k) {
        setLine(static_cast<int>(k) + 2, rewards[k]);
    }
    const std::string vipReward = textField(record, "isvipdesc");
    const std::string offer = textField(record, "notvipdesc");
    // Both texts must be present, whichever of them would be shown; otherwise the panel ends with
    // the plain rewards.
    if (vipReward.empty() || offer.empty()) {
        return;
    }
    const framework::Value& userData = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (UserDataUtil::leadingNumber(userData["vip"]).value_or(0) > 0) {
        setLine(static_cast<int>(shown) + 2, vipReward);
        return;
    }
    Line& line = lines_[4];
    line.icon->setVisible(false);
    line.text->setVisible(false);
    offer_->setText(rewardText(offer));
    offer_->setVisible(true);
    buyButton_->setVisible(true);
    line.sprite->setVisible(true);
}

void ActivityDailySignInPopupPage::drawCells(const Value& record) {
    const TextFormatManager& formats = TextFormatManager::instance();
    // `date` is the column of the month's first day and `long` its number of days. Both are
    // clamped so that the days fit the grid, and a missing `long` gives an empty calendar.
    const long long first = std::clamp<long long>(LooseNumber::whole(record["date"]).value_or(0), 0, 6);
    const long long days =
        std::clamp<long long>(LooseNumber::whole(record["long"]).value_or(0), 0, CELLS - first);
    const std::optional<long long> today = LooseNumber::whole(record["day"]);
    const bool isTodaysMonth = !todayKey_.empty() && todayKey_ == monthKey(displayingYear_, displayingMonth_);
    std::vector<long long> signedDays;
    if (const auto desc = record["desc"].asList()) {
        for (const Value& entry : *desc) {
            if (const auto d = LooseNumber::whole(entry)) {
                signedDays.push_back(*d);
            }
        }
    }
    Cell* todayCell = nullptr;
    for (int i = 0; i < CELLS; ++i) {
        Cell& cell = cells_[i];
        const bool isDay = i >= first && i < first + days;
        cell.background->setVisible(isDay);
        cell.number->setVisible(isDay);
        if (!isDay) {
            cell.number->setText("");
            cell.tick->setVisible(false);
            continue;
        }
        // With first = 3 and 30 days, cells 3 to 32 are days: cell 3 shows 1 and cell 32 shows 30.
        const long long number = i - first + 1;
        cell.number->setText(std::to_string(number));
        // Puts back the ordinary format, since an earlier draw may have left today's format on
        // this cell.
        TextFormatManager::instance().tryUseTextField(*cell.number,
                                                      formats.activityDailySignInWeekContentFmt);
        cell.tick->setVisible(std::find(signedDays.begin(), signedDays.end(), number) != signedDays.end());
        if (today && *today == number) {
            todayCell = &cell;
        }
    }
    if (!todayCell) {
        return;  // a `day` outside the month: no mark, no "complete", no claim
    }
    if (isTodaysMonth) {
        // todayBackground_ lies below the cells, so the cell's own background has to be hidden for
        // it to be seen. The two offsets are added because it is a child of the page, not of the
        // cell.
        todayCell->background->setVisible(false);
        todayBackground_->setPosition(todayCell->sprite->x() + todayCell->background->x(),
                                      todayCell->sprite->y() + todayCell->background->y());
        todayBackground_->setVisible(true);
        TextFormatManager::instance().tryUseTextField(*todayCell->number,
                                                      formats.activityDailySignInWeekContentSelectedFmt);
        // Sent again whenever today's month is drawn, including from the cache, so listeners must
        // be ready for repeats.
        dispatchEventWith(platform::Event::COMPLETE);
    }
    if (LooseNumber::isOne(record["ret"])) {
        record.set("ret", 0);  // the cached record itself: the claim plays once
        playClaim(*todayCell, rewardTexts(record));
    }
}

// Uncovers a copy of the tick from left to right, then swaps it for the cell's real one. At most
// one runs at a time, because setDisplayData() calls finishClaim() before drawing.
void ActivityDailySignInPopupPage::playClaim(Cell& cell, std::vector<std::string> rewards) {
    cell.tick->setVisible(false);
    auto box = std::make_shared<platform::Sprite>();
    box->setTouchable(false);
    // The box is a child of the page and the tick a child of the cell, so the cell's position is
    // added to put the copy exactly over the tick.
    box->setPosition(cell.sprite->x() + cell.tick->x(), cell.sprite->y() + cell.tick->y());
    auto copy = ActivityViewParts::picture("act-daily-sign-in-selected-circle");
    box->addChild(copy);
    const double full = copy->width(), high = copy->height();
    box->setClipRect(platform::Rectangle{0, 0, 1, high});
    calendarPage_->addChild(box);
    claimBox_ = box;
    Cell* target = &cell;
    if (platform::Application* a = app()) {
        // The tween reads and writes the clip width through two functions. They share this number,
        // as the current width is not read back from the clip rectangle.
        auto width = std::make_shared<double>(1);
        auto tween = std::make_shared<platform::Tween>(box, 0.8);
        std::weak_ptr<platform::Sprite> weakBox = box;
        tween->animate([width] { return *width; },
                       [width, weakBox, high](double w) {
                           *width = w;
                           if (auto b = weakBox.lock()) {
                               b->setClipRect(platform::Rectangle{0, 0, w, high});
                           }
                       },
                       full);
        tween->setDelay(0.2);
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        // `target` is a plain pointer into cells_, valid as long as the popup is; locking the
        // popup first ensures that before the tick is touched.
        tween->setOnComplete([weak, weakBox, target] {
            auto self = weak.lock();
            auto b = weakBox.lock();
            if (!self || !b) {
                return;
            }
            auto& popup = static_cast<ActivityDailySignInPopupPage&>(*self);
            // Acts just for the box that is still current, so the end of a discarded animation
            // changes nothing.
            if (popup.claimBox_ == b) {
                b->removeFromParent();
                popup.claimBox_.reset();
                target->tick->setVisible(true);
            }
        });
        a->juggler().add(tween);
    } else {
        // With no application there is no animation: the box goes at once and the tick is shown
        // directly, as no completion will do it.
        finishClaim();
        target->tick->setVisible(true);
    }
    // One second's worth of frames, at least one. This matches the 0.2 second delay plus the 0.8
    // second reveal, so the messages come about when the tick is complete. They name the full list
    // of rewards, beyond the three in the panel as well.
    const int frames = std::max(1, framework::RuntimeInfo::instance().frameRate());
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [rewards] {
                                     for (const std::string& reward : rewards) {
                                         ActivityViewParts::notice(ActivityViewParts::text(
                                             "ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_MSG", {rewardText(reward)}));
                                     }
                                 }),
        frames);
}

void ActivityDailySignInPopupPage::finishClaim() {
    if (!claimBox_) {
        return;
    }
    if (platform::Application* a = app()) {
        // Bringing the tween to its end can run the handler from playClaim(), which shows the tick
        // and clears claimBox_. That is why the pointer is tested again below before the box is
        // removed.
        a->juggler().finishTweens(claimBox_.get());
    }
    if (claimBox_) {
        claimBox_->removeFromParent();
        claimBox_.reset();
    }
}

// Places whatever depends on measured text, so it has to follow any change of text or page. Labels
// are validated before their sizes are read.
void ActivityDailySignInPopupPage::layoutPage() {
    if (!built_) {
        return;
    }
    const bool calendar = page_ == 0;
    helpButton_->setVisible(calendar);
    backButton_->setVisible(!calendar);
    calendarPage_->setVisible(calendar);
    rulePage_->setVisible(!calendar);
    title_->setText(ActivityViewParts::text(calendar ? "ACTIVITY.ACT_DAILY_SIGN_IN_MAIN_TITLE"
                                                     : "ACTIVITY.ACT_DAILY_SIGN_IN_RULE_TITLE"));
    title_->validate();
    title_->setPosition(std::floor((POPUP_WIDTH - title_->width()) / 2),
                        std::floor((L(HEADER_HEIGHT) - title_->height()) / 2));
    // The calendar is not laid out while the rules are shown. Data that arrives meanwhile is
    // placed when onBack() calls setPage(0).
    if (!calendar) {
        return;
    }
    for (int column = 0; column < 7; ++column) {
        auto& name = weekNames_[column];
        name->validate();
        name->setPosition(std::floor(L(GRID_X + column * CELL_W) + (L(CELL_W) - name->width()) / 2),
                          std::floor(L(GRID_Y) + (L(WEEK_BAND) - name->height()) / 2));
    }
    for (Cell& cell : cells_) {
        cell.number->validate();
        cell.number->setPosition(std::floor((L(CELL_W) - cell.number->width()) / 2),
                                 std::floor((L(CELL_H) - cell.number->height()) / 2));
    }
    monthLabel_->validate();
    yearLabel_->validate();
    const double sheetX = L(PANEL_X + (PANEL_W - SHEET_W) / 2), sheetY = L(PANEL_Y + 10);
    // Month and year are centred on the sheet as one block: at a scale of 1, heights of 30 and 20
    // on the 96-unit sheet put the month 23 below its top and the year at 53.
    const double block = monthLabel_->height() + yearLabel_->height();
    monthLabel_->setPosition(std::floor(sheetX + (L(SHEET_W) - monthLabel_->width()) / 2),
                             std::floor(sheetY + (L(SHEET_H) - block) / 2));
    yearLabel_->setPosition(std::floor(sheetX + (L(SHEET_W) - yearLabel_->width()) / 2),
                            monthLabel_->y() + monthLabel_->height());
    for (Line& line : lines_) {
        line.text->validate();
        // Beside an icon the text starts at 14 + 44 + 8 = 66, otherwise at the left margin of 14.
        line.text->setPosition(line.icon->visible() || &line == &lines_[0] ? L(14 + ICON + 8) : L(14),
                               std::floor(line.icon->y() + (line.icon->height() - line.text->height()) / 2));
    }
    dayCount_->validate();
    dayCount_->setPosition(
        std::floor(lines_[0].icon->x() + (lines_[0].icon->width() - dayCount_->width()) / 2),
        std::floor(lines_[0].icon->y() + (lines_[0].icon->height() - dayCount_->height()) / 2));
    // A long offer runs on below its line, into the room above the confirm button.
    offer_->validate();
    // At a scale of 1, a text 40 high is centred at (46 - 40) / 2 = 3, while one 80 high would
    // come to -17 and is held at 2, so it grows downwards only.
    offer_->setY(std::max(L(2), std::floor((L(LINE_H) - offer_->height()) / 2)));
}

// [SECTION] buttons

void ActivityDailySignInPopupPage::setPage(int page) {
    page_ = page;
    layoutPage();
}

// Counts from the month on display, which changes when a record is drawn and not when a button is
// pressed. The oldest month is not tested here; setDisplayData() disables the button there.
void ActivityDailySignInPopupPage::onPrevious() {
    if (displayingMonth_ <= 1) {
        loadByDate(displayingYear_ - 1, 12);
    } else {
        loadByDate(displayingYear_, displayingMonth_ - 1);
    }
}

void ActivityDailySignInPopupPage::onNext() {
    // December leads to January of the next year. The limit at today's month is kept by the
    // button's enabled state.
    if (displayingMonth_ >= 12) {
        loadByDate(displayingYear_ + 1, 1);
    } else {
        loadByDate(displayingYear_, displayingMonth_ + 1);
    }
}

void ActivityDailySignInPopupPage::onHelp() {
    setPage(1);
}

void ActivityDailySignInPopupPage::onBack() {
    setPage(0);
}

void ActivityDailySignInPopupPage::onConfirm() {
    hide();
}

void ActivityDailySignInPopupPage::onBuy() {
    if (platform::Application* a = app()) {
        // The popup goes at once, without the closing zoom, so that it is off the layer before the
        // store is asked to open. Without a framework context it closes and nothing else happens.
        a->juggler().removeTweens(this);
    }
    platform::PopUpManager::removePopUp(this);
    const bool orvela = framework::Model::instance().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag();
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::OPEN_STORE_POPUP, false,
                                   framework::Value(orvela ? 2 : 1));
    }
}

// [SECTION] reading back

bool ActivityDailySignInPopupPage::cellShown(int index) const {
    // built_ is tested first because the cells hold no display objects before initialize().
    // Indexes outside the grid give false, and the two methods below rely on that.
    return built_ && index >= 0 && index < CELLS && cells_[index].number->visible();
}

std::string ActivityDailySignInPopupPage::cellText(int index) const {
    return cellShown(index) ? cells_[index].number->text() : std::string{};
}

bool ActivityDailySignInPopupPage::cellTicked(int index) const {
    return cellShown(index) && cells_[index].tick->visible();
}

// No index is stored for today, so it is found by position. Comparing for exact equality works
// because drawCells() placed the background with the very same sums. Returns -1 when no day is
// marked.
int ActivityDailySignInPopupPage::todayCell() const {
    if (!built_ || !todayBackground_->visible()) {
        return -1;
    }
    for (int i = 0; i < CELLS; ++i) {
        if (cells_[i].sprite->x() + cells_[i].background->x() == todayBackground_->x() &&
            cells_[i].sprite->y() + cells_[i].background->y() == todayBackground_->y()) {
            return i;
        }
    }
    return -1;
}

bool ActivityDailySignInPopupPage::lineShown(int line) const {
    return built_ && line >= 1 && line <= 5 && lines_[line - 1].sprite->visible() &&
           (line == 1 || lines_[line - 1].text->visible());
}

std::string ActivityDailySignInPopupPage::lineText(int line) const {
    return lineShown(line) ? lines_[line - 1].text->text() : std::string{};
}

// Gives the picture name that setLine() stored with the texture, or empty text for a line that is
// hidden or out of range.
std::string ActivityDailySignInPopupPage::lineIcon(int line) const {
    return lineShown(line) ? lines_[line - 1].icon->name() : std::string{};
}

bool ActivityDailySignInPopupPage::offerShown() const {
    return built_ && lines_[4].sprite->visible() && offer_->visible();
}

std::string ActivityDailySignInPopupPage::offerText() const {
    return offerShown() ? offer_->text() : std::string{};
}

// Empty before the popup is built, and also while drawEmpty() has cleared the label and no record
// has arrived.
std::string ActivityDailySignInPopupPage::monthText() const {
    return built_ ? monthLabel_->text() : std::string{};
}

std::string ActivityDailySignInPopupPage::yearText() const {
    return built_ ? yearLabel_->text() : std::string{};
}

}  // namespace game
