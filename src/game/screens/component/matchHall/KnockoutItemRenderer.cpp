/*
 * Builds a knockout match card once and refills it whenever the list hands it another record.
 * Pictures and prize rows sit in a static layer that is flattened for drawing, with the start
 * button and the texts in front of it. New data invalidates the card; draw then unflattens the
 * layer, writes the texts, lays everything out from the measured sizes and flattens the layer
 * again in a later call. Scaling acts on the inner content sprite, apart from this cycle, and the
 * start button sends the shown record's address to the framework context.
 */
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/matchHall/KnockoutRewardItem.h"
#include "game/screens/component/matchHall/MatchHallParts.h"
#include "game/util/Formatter.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

// Design units of the card's layout.
constexpr double kHeaderHeight = 50;
constexpr double kTitleIconSize = 31;
constexpr double kTitleGap = 24;
// Both columns share this top and the height below, so their last rows end on the same line.
constexpr double kColumnTop = 86;
constexpr double kColumnHeight = 250;
constexpr double kLeftColumnX = 36;
constexpr double kLeftColumnWidth = 360;
constexpr double kRightColumnWidth = 188;
constexpr double kRightColumnInset = 36;
constexpr double kOrnamentWidth = 97;
constexpr double kOrnamentHeight = 12;
constexpr double kOrnamentGap = 12;
constexpr double kApplyIconSize = 47;
constexpr double kServiceGap = 12;
constexpr double kShadowHeight = 24;
constexpr double kShadowBottom = 6;
constexpr double kStartButtonHeight = 56;

// A key without a text gives an empty string, so labels can be set without checking.
std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

std::string withCurrency(double amount) {
    return text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(amount);
}

}  // namespace

// Everything is built here and not in initialize, because the owner may set the index or the scale
// before the first validation and setScale needs content_.
KnockoutItemRenderer::KnockoutItemRenderer() {
    setName("KnockoutItemRenderer");
    setSize(layoutScale(FRAME_WIDTH), layoutScale(FRAME_HEIGHT));
    build();
}

KnockoutItemRenderer::~KnockoutItemRenderer() {
    // A scale animation works on content_, so it is stopped here and does not run on after the
    // card is gone.
    platform::TweenEngine::killTweensOf(content_.get());
}

void KnockoutItemRenderer::build() {
    const double w = layoutScale(FRAME_WIDTH);
    const double h = layoutScale(FRAME_HEIGHT);
    content_ = std::make_shared<platform::Sprite>();
    content_->setName("content");
    // The pivot and the position are both the card's middle, so scaling shrinks the picture about
    // its centre while the control keeps its full frame for the list's layout. On a card 700 wide,
    // scale 0.8 puts the left edge of the picture at 70.
    content_->setPivotX(w / 2);
    content_->setPivotY(h / 2);
    content_->setPosition(w / 2, h / 2);
    content_->setScaleX(ITEM_SCALE);
    content_->setScaleY(ITEM_SCALE);
    addChild(content_);

    // Static pictures.
    staticLayer_ = std::make_shared<platform::Sprite>();
    staticLayer_->setName("staticLayer");
    staticLayer_->setTouchable(false);
    auto background = MatchHallParts::nineSlice("knockout-item-background");
    background->setSize(w, h);
    background_ = background;
    auto shadow = MatchHallParts::threeSlice("match-background-shadow");
    shadow->setSize(w, layoutScale(kShadowHeight));
    shadow_ = shadow;
    titleIcon_ = MatchHallParts::picture("knockout-title-icon", kTitleIconSize, kTitleIconSize);
    rewardLeft_ = MatchHallParts::picture("knockout-reward-title-left-icon", kOrnamentWidth, kOrnamentHeight);
    rewardRight_ =
        MatchHallParts::picture("knockout-reward-title-right-icon", kOrnamentWidth, kOrnamentHeight);
    applyIcon_ = MatchHallParts::picture("knockout-apply-icon", kApplyIconSize, kApplyIconSize);
    staticLayer_->addChild(background_);
    staticLayer_->addChild(shadow_);
    staticLayer_->addChild(titleIcon_);
    staticLayer_->addChild(rewardLeft_);
    staticLayer_->addChild(rewardRight_);
    // The prize rows belong to the static layer although their texts change with the record, which
    // is why draw must unflatten that layer before it writes them.
    for (int place = 0; place < 3; ++place) {
        rewards_[place] = std::make_shared<KnockoutRewardItem>(place);
        rewards_[place]->setFrameWidth(kLeftColumnWidth);
        staticLayer_->addChild(rewards_[place]);
    }
    staticLayer_->addChild(applyIcon_);
    content_->addChild(staticLayer_);

    // The start button.
    auto up = MatchHallParts::threeSlice("knockout-apply-btn-up");
    auto down = MatchHallParts::threeSlice("knockout-apply-btn-down");
    startButton_ = std::make_shared<DynamicHitAreaButton>(up, down, text("HALL.START_NOW"));
    startButton_->setName("startButton");
    startButton_->setSize(layoutScale(kRightColumnWidth), layoutScale(kStartButtonHeight));
    TextFormatManager::instance().tryUseBitmapFont(
        *startButton_, makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME,
                                            layoutScale(MatchHallParts::ROW_FONT_SIZE)));
    startButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onStart(); }, this);
    // The button stays out of the static layer, so its up and down looks can change while that
    // layer is flattened.
    content_->addChild(startButton_);

    // Texts.
    TextFormatManager& formats = TextFormatManager::instance();
    textLayer_ = std::make_shared<platform::Sprite>();
    textLayer_->setName("textLayer");
    textLayer_->setTouchable(false);
    title_ = MatchHallParts::label(formats.knockoutItemTitleTextFormat);
    title_->setText(text("HALL.ELIMINATION_MATCH"));
    rewardTitle_ = MatchHallParts::label(formats.knockoutItemRewardTitleTextFormat);
    rewardTitle_->setText(text("HALL.MATCH_WIN_REWARD"));
    applyText_ = MatchHallParts::label(formats.knockoutItemApplyTextFormat);
    applyText_->setText(text("HALL.BUY_IN_CHIPS_TEXT"));
    applyCharge_ = MatchHallParts::label(formats.knockoutItemApplyChargeTextFormat);
    serviceText_ = MatchHallParts::label(formats.knockoutItemServiceTextFormat);
    serviceText_->setText(text("HALL.SERVICE_CHIPS_TEXT"));
    serviceCharge_ = MatchHallParts::label(formats.knockoutItemServiceChargeTextFormat);
    playerNeed_ = MatchHallParts::label(formats.knockoutItemPlayerNeedTextFormat);
    for (const auto& label :
         {title_, rewardTitle_, applyText_, applyCharge_, serviceText_, serviceCharge_, playerNeed_}) {
        textLayer_->addChild(label);
    }
    // The text layer is added last and lies over the button; it is not touchable, so touches on
    // the button pass through it.
    content_->addChild(textLayer_);
}

void KnockoutItemRenderer::initialize() {
    layout();
}

void KnockoutItemRenderer::setData(std::any data) {
    // The record is stored without comparing it to the last one, so handing over the same object
    // again still refreshes the card.
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

void KnockoutItemRenderer::setIndex(int index) {
    // The comparison needs the old index, so it comes before the base class stores the new one;
    // the callback comes after, because the carousel reads index() in it to choose the scale.
    const bool changed = index != this->index();
    ListItemRenderer::setIndex(index);
    if (changed && onIndexChange) {
        onIndexChange(*this);
    }
}

KnockoutVOPtr KnockoutItemRenderer::record() const {
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type, so callers need only test for null.
    const auto* record = std::any_cast<KnockoutVOPtr>(&data());
    return record ? *record : nullptr;
}

double KnockoutItemRenderer::contentScale() const {
    return content_->scaleX();
}

// Sets the scale of content_, not of the control itself. An animation is used only on the stage;
// elsewhere the scale is set at once, so the card is already right when it appears.
void KnockoutItemRenderer::setScale(double value, bool animation) {
    // A change of scale under way stops first, so that it cannot carry the card past the scale asked now.
    platform::TweenEngine::killTweensOf(content_.get());
    // This test follows the stop above, so a card halted at 0.93 on its way to 1 is not taken as
    // finished and goes on to the value asked for.
    if (content_->scaleX() == value && content_->scaleY() == value) {
        return;
    }
    if (animation && stage()) {
        platform::TweenEngine::to(content_, SCALE_SECONDS, {{"scaleX", value}, {"scaleY", value}});
        return;
    }
    content_->setScaleX(value);
    content_->setScaleY(value);
}

void KnockoutItemRenderer::draw() {
    if (!isInvalid(INVALIDATION_FLAG_DATA)) {
        return;
    }
    staticLayer_->unflatten();
    // Without a record the earlier texts stay, but the layout and the flattening are still done.
    if (KnockoutVOPtr shown = record()) {
        showRecord(*shown);
    }
    layout();
    // Each draw takes a new number, and only the call holding the latest one flattens. If two
    // draws happen before the first call runs, that call carries 1, finds 2 and does nothing, so
    // the layer is not flattened on behalf of an outdated draw.
    const unsigned redraw = ++redraws_;
    std::weak_ptr<platform::DisplayObject> self = shared_from_this();
    framework::TaskExecutor::instance().callLater({this,
                                                   [self, this, redraw] {
                                                       // The weak pointer is tested first, because redraws_
                                                       // may be read through this only while the card is
                                                       // alive.
                                                       if (self.lock() && redraw == redraws_) {
                                                           flattenStaticLayer();
                                                       }
                                                   }},
                                                  2);
}

void KnockoutItemRenderer::flattenStaticLayer() {
    staticLayer_->flatten();
}

void KnockoutItemRenderer::showRecord(const KnockoutVO& record) {
    for (int place = 0; place < 3; ++place) {
        // A record with fewer than three prizes shows the remaining places with an amount of 0
        // instead of reading past the end of the list.
        const double prize =
            place < static_cast<int>(record.detailedReward.size()) ? record.detailedReward[place] : 0;
        rewards_[place]->setRewardText(withCurrency(prize));
    }
    applyCharge_->setText(Formatter::formatBigNumber(record.applyCharge));
    serviceCharge_->setText(withCurrency(record.serviceCharge));
    playerNeed_->setText(
        framework::Localization::getText("HALL.ELIMINATION_PLAYER_NEED", {record.needPlayer}).value_or(""));
}

// Places everything from the measured sizes, so it must run again after each change of text. It is
// called from initialize as well, which gives the card a layout before its first record.
void KnockoutItemRenderer::layout() {
    const double w = layoutScale(FRAME_WIDTH);
    const double h = layoutScale(FRAME_HEIGHT);
    for (const auto& label :
         {title_, rewardTitle_, applyText_, applyCharge_, serviceText_, serviceCharge_, playerNeed_}) {
        // The labels are validated first, since the widths and heights read below must belong to
        // the texts just set.
        label->validate();
    }
    shadow_->setY(h - layoutScale(kShadowBottom) - shadow_->height());

    // Header band: the icon, a gap and the title, centred together.
    const double gap = layoutScale(kTitleGap);
    // With an icon of 31, a gap of 24 and a title 145 wide the group is 200; on a card 700 wide it
    // starts at 250 and the title at 305.
    const double group = titleIcon_->width() + gap + title_->width();
    const double headerX = std::round((w - group) / 2);
    const double header = layoutScale(kHeaderHeight);
    titleIcon_->setPosition(headerX, std::round((header - titleIcon_->height()) / 2));
    title_->setPosition(headerX + titleIcon_->width() + gap, std::round((header - title_->height()) / 2));

    // Left column: the reward title between its ornaments, then the three prize rows.
    const double top = layoutScale(kColumnTop);
    const double leftX = layoutScale(kLeftColumnX);
    const double leftW = layoutScale(kLeftColumnWidth);
    rewardTitle_->setPosition(std::round(leftX + (leftW - rewardTitle_->width()) / 2), top);
    const double ornamentY = std::round(top + (rewardTitle_->height() - rewardLeft_->height()) / 2);
    const double ornamentGap = layoutScale(kOrnamentGap);
    rewardLeft_->setPosition(rewardTitle_->x() - ornamentGap - rewardLeft_->width(), ornamentY);
    rewardRight_->setPosition(rewardTitle_->x() + rewardTitle_->width() + ornamentGap, ornamentY);
    const double rowsTop = top + rewardTitle_->height();
    // Each row stands at the bottom of its third. In design units, a title 40 high leaves thirds
    // of 70 from 126 on, so the rows end at 196, 266 and 336, the last being the column's bottom,
    // 86 + 250.
    const double third = (layoutScale(kColumnHeight) - rewardTitle_->height()) / 3;
    const double rowHeight = layoutScale(KnockoutRewardItem::ROW_HEIGHT);
    for (int place = 0; place < 3; ++place) {
        rewards_[place]->setPosition(leftX, std::round(rowsTop + third * (place + 1) - rowHeight));
    }

    // Right column, top to bottom, the height left over shared in three equal gaps.
    const double rightW = layoutScale(kRightColumnWidth);
    const double rightX = w - layoutScale(kRightColumnInset) - rightW;
    const double applyIndent = layoutScale(kApplyIconSize);
    // The icon and the amount share a row as high as the taller of them, and each is centred in
    // it; the service text and its charge are treated the same way.
    const double amountHeight = std::max(applyIcon_->height(), applyCharge_->height());
    const double serviceHeight = std::max(serviceText_->height(), serviceCharge_->height());
    const double used =
        applyText_->height() + amountHeight + serviceHeight + playerNeed_->height() + startButton_->height();
    // Heights of 30, 47, 30, 30 and 56 use 193 of the 250 and leave gaps of 19, so the button ends
    // at 336, level with the left column. There is no gap between the first text and its amount.
    // If the parts need more than the column's height, the gaps become 0 rather than negative and
    // the column runs on downwards.
    const double spare = std::max(0.0, (layoutScale(kColumnHeight) - used) / 3);
    double y = top;
    applyText_->setPosition(rightX, std::round(y));
    y += applyText_->height();
    applyIcon_->setPosition(rightX, std::round(y + (amountHeight - applyIcon_->height()) / 2));
    applyCharge_->setPosition(rightX + applyIndent,
                              std::round(y + (amountHeight - applyCharge_->height()) / 2));
    y += amountHeight + spare;
    serviceText_->setPosition(rightX, std::round(y + (serviceHeight - serviceText_->height()) / 2));
    serviceCharge_->setPosition(rightX + serviceText_->width() + layoutScale(kServiceGap),
                                std::round(y + (serviceHeight - serviceCharge_->height()) / 2));
    y += serviceHeight + spare;
    playerNeed_->setPosition(rightX, std::round(y));
    y += playerNeed_->height() + spare;
    startButton_->setPosition(rightX, std::round(y));
}

void KnockoutItemRenderer::onStart() {
    // The record is read at the moment of the press, since a reused card may have changed records
    // since it was built. Without a record, or without a framework context, the press does
    // nothing.
    KnockoutVOPtr shown = record();
    if (!shown) {
        return;
    }
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(CommandEventNames::MATCH_HALL_ENTER_ROOM, false,
                               Value::record({{"tid", 0}, {"ip", shown->ip}, {"port", shown->port}}));
    }
}

}  // namespace game
