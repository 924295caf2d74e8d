/*
 * Turns a record into table rows and hands them to a scrolling list through collection_. rows()
 * goes from record to texts without touching the page, and setData() replaces the whole content of
 * the collection with its result, so no row is updated in place. The panel, the list and the
 * column borders are built once in initialize().
 */
#include "game/screens/component/activity/LoginRewardRule.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "platform/display/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

}  // namespace

// The collection exists from construction on, so setData() may come before initialize(); the list
// finds the rows there when it is connected.
LoginRewardRule::LoginRewardRule(double width, double height)
    : width_(width), height_(height), collection_(std::make_shared<platform::ListCollection>()) {
    setSize(width, height);
}

std::vector<RuleItemRenderer::Row> LoginRewardRule::rows(const LoginRewardVO& record) {
    std::vector<RuleItemRenderer::Row> out;
    out.push_back({ActivityViewParts::text("ACTIVITY.ACT_LOGIN_RULE_DAY_HEADER"),
                   ActivityViewParts::text("ACTIVITY.ACT_LOGIN_RULE_CHIP_HEADER"),
                   ActivityViewParts::text("ACTIVITY.ACT_LOGIN_RULE_EXTRA_HEADER")});
    // Without a day count the last tier ends at day 30, as its tile does.
    const int monthDays = std::isnan(record.monthDays) ? 0 : static_cast<int>(record.monthDays);
    for (int i = 0; i < LoginRewardVO::TIERS; ++i) {
        // A tier ends at day 5 * (i + 1), so i = 1 gives 6 to 10; the last one, from day 26, ends
        // with the month, at 31 for instance. The same last day also goes into the extra-reward
        // text.
        const int last = i < LoginRewardVO::TIERS - 1 || monthDays <= 0 ? 5 * (i + 1) : monthDays;
        out.push_back({ActivityViewParts::text("ACTIVITY.ACT_LOGIN_REWARD_ITEM_DAY", {5 * i + 1, last}),
                       ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_CHIP", i),
                       ActivityViewParts::text(
                           "ACTIVITY.ACT_LOGIN_RULE_EXTRA_REWARD",
                           {last, ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_EXTRA", i)})});
    }
    return out;
}

void LoginRewardRule::initialize() {
    auto panel = ActivityViewParts::panel("login-reward-bg-up");
    panel->setSize(width_, height_);
    addChild(panel);
    list_ = std::make_shared<platform::List>();
    list_->setName("loginRewardRuleList");
    list_->setLayout(std::make_shared<platform::VerticalLayout>());
    list_->setSelectable(false);
    list_->setHasVariableItemDimensions(true);  // each row as high as its tallest text
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Float);
    list_->setRendererMargin(height_ * 10);  // every row has its renderer at once
    const double rowWidth = width_;
    // The factory captures the width by value and so does not depend on this object.
    list_->setItemRendererFactory([rowWidth] { return std::make_shared<RuleItemRenderer>(rowWidth); });
    list_->setSize(width_, height_);
    list_->setDataProvider(collection_);
    addChild(list_);
    // The borders between the three columns.
    for (double x :
         {RuleItemRenderer::DAY_COLUMN, RuleItemRenderer::DAY_COLUMN + RuleItemRenderer::CHIP_COLUMN}) {
        auto split = ActivityViewParts::picture("login-reward-rule-split", L(2), height_);
        // Moving the line, 2 units wide, back by 1 centres it on the column boundary. The borders
        // are added after the list and so lie over its rows.
        split->setX(L(x) - L(1));
        addChild(split);
    }
}

void LoginRewardRule::setData(std::shared_ptr<const LoginRewardVO> record) {
    data_ = std::move(record);
    // A null record leaves items empty and so clears the table, header included.
    std::vector<std::any> items;
    if (data_) {
        for (RuleItemRenderer::Row& row : rows(*data_)) {
            items.emplace_back(std::move(row));
        }
    }
    collection_->setData(std::move(items));
}

}  // namespace game
