/*
 * Shows one feedback record as a row that is folded to a single cut line or unfolded to the whole
 * text, its date and any reply. The setters only store state and raise flags; draw measures when
 * needed, places the top line, and then either starts the unfolding for a new selection or sets
 * height and look at once for new data. While the height moves the lower parts are hidden, and
 * applyLook brings back those that fit the end state. A tap never folds the row directly: it
 * changes the owning list's selection, which is expected back through setSelected.
 */
#include "game/screens/component/system/FeedBackItemRenderer.h"

#include <algorithm>
#include <cmath>

#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/util/Formatter.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double units(double value) {
    return framework::layoutScale(value);
}

// Validates first, so the height belongs to the text, width and wrapping set just before.
double heightOf(platform::Label& label) {
    label.validate();
    return label.height();
}

double widthOf(platform::Label& label) {
    label.validate();
    return label.width();
}

std::string dateText(const std::optional<std::time_t>& date) {
    return Formatter::formatDate(date, std::string("yyyy/MM/dd")).value_or("");
}

std::string nickText() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& nick = user["nick"];
    // A numeric name is written out, so 123 gives "123:"; any other kind leaves just ":".
    return (nick.isText() ? nick.asText() : nick.isNumber() ? nick.toString() : std::string()) + ":";
}

}  // namespace

FeedBackItemRenderer::FeedBackItemRenderer() {
    // Gives the row a height before its first draw has measured the real one.
    setHeight(units(INITIAL_HEIGHT));
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
}

FeedBackItemRenderer::~FeedBackItemRenderer() = default;

void FeedBackItemRenderer::initialize() {
    auto& formats = TextFormatManager::instance();
    unfolding_.build();
    icon_ = ViewParts::picture("icon_exclamation");
    adminIcon_ = ViewParts::picture("icon_admin");
    split_ = ViewParts::picture("h_split_line_1");
    name_ = ViewParts::deviceFontLabel(formats.feedbackRowTitleFmt);
    status_ = ViewParts::label(formats.feedbackRowTitleFmt);
    feedback_ = ViewParts::deviceFontLabel(formats.feedbackRowContentFmt);
    sendDate_ = ViewParts::label(formats.feedbackRowContentFmt);
    viewDetail_ = ViewParts::label(formats.feedbackRowViewDetailFmt);
    viewDetail_->setText(ViewParts::text("SETTING.FEEDBACK_VIEW_DETAIL"));
    admin_ = ViewParts::label(formats.feedbackRowTitleFmt);
    admin_->setText(ViewParts::text("SETTING.ADMIN") + ":");
    reply_ = ViewParts::deviceFontLabel(formats.feedbackRowContentFmt);
    reply_->setWordWrap(true);
    replyDate_ = ViewParts::label(formats.feedbackRowContentFmt);
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             icon_, name_, status_, feedback_, sendDate_, viewDetail_, split_, adminIcon_, admin_, reply_,
             replyDate_}) {
        addChild(child);
    }
}

// Accepts the record wrapped in a framework Value or as a plain pointer. Anything else gives
// nullptr, which measure and both looks treat as a row with empty texts.
FeedbackVOPtr FeedBackItemRenderer::record() const {
    if (const auto* value = std::any_cast<framework::Value>(&data())) {
        return value->as<FeedbackVO>();
    }
    if (const auto* record = std::any_cast<FeedbackVOPtr>(&data())) {
        return *record;
    }
    return nullptr;
}

void FeedBackItemRenderer::setData(std::any data) {
    ListItemRenderer::setData(std::move(data));
    // Makes the next draw measure even if the width is unchanged.
    dataChanged_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void FeedBackItemRenderer::setSelected(bool selected) {
    // A repeat of the same state must not start the unfolding again.
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    selectionChanged_ = true;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

// An explicit width wins, then the owner's width less 8 units, then 600 units for a row outside a
// list.
double FeedBackItemRenderer::rowWidth() const {
    if (explicitWidth() > 0) {
        return explicitWidth();
    }
    return owner() ? owner()->width() - units(8) : units(600);
}

void FeedBackItemRenderer::measure() {
    const FeedbackVOPtr vo = record();
    name_->setText(nickText());
    status_->setText(vo ? vo->status() : std::string());
    sendDate_->setText(vo ? dateText(vo->sendDate) : std::string());
    replyDate_->setText(vo && vo->hasReply() ? dateText(vo->replyDate) : std::string());
    reply_->setText(vo ? vo->adminReply : std::string());
    const double w = rowWidth();
    // At one pixel per unit, a row 600 wide with a status of 60 and an icon of 30 gives 600 - 60 -
    // 32 - 30 - 16 = 462 for the wrapped text. With a name 80 wide, the folded line gets 600 - 60
    // - 32 - 30 - 24 - 80 = 374.
    fullWidth_ = std::max(units(40), w - widthOf(*status_) - units(32) - icon_->width() - units(16));
    clipWidth_ =
        std::max(0.0, w - widthOf(*status_) - units(32) - icon_->width() - units(24) - widthOf(*name_));
    // The wrapped text's height, measured on the label itself.
    feedback_->setWordWrap(true);
    feedback_->setWidth(fullWidth_);
    feedback_->setText(vo ? vo->userFeedback : std::string());
    const double feedbackHeight = heightOf(*feedback_);
    reply_->setWidth(fullWidth_);
    const double nameHeight = heightOf(*name_);
    collapsedHeight_ = nameHeight + heightOf(*viewDetail_) + units(32);
    if (vo && vo->hasReply()) {
        // The 48 units are 16 above the name, 16 below the last date and 8 on each side of the
        // split line; without a reply the last two fall away and 32 remain. expandedLook uses the
        // same gaps, so a change there has to be made here too.
        expandedHeight_ = nameHeight + feedbackHeight + heightOf(*sendDate_) + split_->height() +
                          heightOf(*admin_) + heightOf(*reply_) + heightOf(*replyDate_) + units(48);
    } else {
        expandedHeight_ = nameHeight + feedbackHeight + heightOf(*sendDate_) + units(32);
    }
    measuredWidth_ = w;
}

void FeedBackItemRenderer::draw() {
    const double w = rowWidth();
    // Differences of up to half a pixel do not count as a new width: 600.4 after 600 keeps the old
    // measures, 601 does not.
    if (dataChanged_ || std::abs(w - measuredWidth_) > 0.5) {
        measure();
    }
    unfolding_.follow(w);
    // The top line: the icon, the name and, at the right end, the status.
    const double pad = units(16);
    icon_->setPosition(pad, pad);
    name_->setPosition(icon_->x() + icon_->width() + units(8), pad);
    status_->setPosition(w - pad - widthOf(*status_), pad);
    // A selection change goes first and clears both flags. New data arriving with it has been
    // measured above, so the unfolding already aims at the new height.
    if (selectionChanged_) {
        selectionChanged_ = false;
        dataChanged_ = false;
        onSelectionChanged();
    } else if (dataChanged_) {
        dataChanged_ = false;
        if (!unfolding_.isAnimating()) {
            setHeight(selected_ ? expandedHeight_ : collapsedHeight_);
            applyLook();
        }
    }
    unfolding_.follow(w);
}

void FeedBackItemRenderer::onSelectionChanged() {
    onStartAnimation();
    unfolding_.start(
        selected_ ? expandedHeight_ : collapsedHeight_, selected_, [this] { relayoutOwner(); },
        [this] { onCompleteAnimation(); });
}

void FeedBackItemRenderer::onStartAnimation() {
    // Makes a reveal still pending from collapsedLook out of date, so it cannot show the text in
    // the middle of the movement.
    ++cutGeneration_;
    for (const auto& part : {feedback_, sendDate_, viewDetail_, admin_, reply_, replyDate_}) {
        part->setVisible(false);
    }
    split_->setVisible(false);
    adminIcon_->setVisible(false);
}

void FeedBackItemRenderer::onCompleteAnimation() {
    applyLook();
    relayoutOwner();
}

// The list places its rows by their heights, so it has to lay them out again when this one
// changes.
void FeedBackItemRenderer::relayoutOwner() {
    if (platform::List* list = owner()) {
        list->invalidate(INVALIDATION_FLAG_LAYOUT);
    }
}

void FeedBackItemRenderer::applyLook() {
    if (selected_) {
        expandedLook();
    } else {
        collapsedLook();
    }
}

void FeedBackItemRenderer::collapsedLook() {
    const FeedbackVOPtr vo = record();
    split_->setVisible(false);
    adminIcon_->setVisible(false);
    for (const auto& part : {sendDate_, admin_, reply_, replyDate_}) {
        part->setVisible(false);
    }
    viewDetail_->setVisible(true);
    viewDetail_->setPosition(name_->x(), name_->y() + heightOf(*name_));
    // One line after the name, cut with "..", shown once the cut has settled.
    feedback_->setWordWrap(false);
    feedback_->setWidth(NAN);
    feedback_->setVisible(false);
    Formatter::spliceSingleLineLongString(vo ? vo->userFeedback : std::string(), static_cast<int>(clipWidth_),
                                          *feedback_, "left");
    feedback_->setPosition(name_->x() + widthOf(*name_) + units(8), name_->y());
    // The delayed call shows the text only if no later look or unfolding has raised the counter: a
    // call that captured 5 does nothing once the counter is 6. It checks the weak pointer first,
    // because the row may be gone by then and its members must not be read.
    const unsigned generation = ++cutGeneration_;
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    framework::TaskExecutor::instance().callLater(
        framework::TaskFunction(this,
                                [self, this, generation](const framework::TaskArguments&) {
                                    if (!self.expired() && generation == cutGeneration_ && !selected_ &&
                                        !unfolding_.isAnimating()) {
                                        feedback_->setVisible(true);
                                    }
                                }),
        2);
}

// Stacks the parts downwards, with y as the top of the next one. Each height is read after the
// text and width are set, since a wrapped label's height depends on both.
void FeedBackItemRenderer::expandedLook() {
    const FeedbackVOPtr vo = record();
    ++cutGeneration_;
    viewDetail_->setVisible(false);
    const double w = rowWidth();
    const double pad = units(16);
    const double left = name_->x();
    double y = name_->y() + heightOf(*name_);
    feedback_->setWordWrap(true);
    feedback_->setWidth(fullWidth_);
    feedback_->setText(vo ? vo->userFeedback : std::string());
    feedback_->setPosition(left, y);
    feedback_->setVisible(true);
    y += heightOf(*feedback_);
    sendDate_->setPosition(w - pad - widthOf(*sendDate_), y);
    sendDate_->setVisible(true);
    y += heightOf(*sendDate_);
    const bool replied = vo && vo->hasReply();
    for (const auto& part : {admin_, reply_, replyDate_}) {
        part->setVisible(replied);
    }
    split_->setVisible(replied);
    adminIcon_->setVisible(replied);
    // Without a reply the remaining parts are hidden, so their positions no longer matter.
    if (!replied) {
        return;
    }
    y += units(8);
    split_->setPosition(pad, y);
    split_->setWidth(w - 2 * pad);
    y += split_->height() + units(8);
    adminIcon_->setPosition(pad, y);
    admin_->setPosition(left, y);
    y += heightOf(*admin_);
    reply_->setPosition(left, y);
    y += heightOf(*reply_);
    replyDate_->setPosition(w - pad - widthOf(*replyDate_), y);
}

void FeedBackItemRenderer::onTouch(platform::TouchEvent& e) {
    if (e.getTouch(this, platform::TouchPhase::Began)) {
        // The click is reported later, when selected_ may have changed, so the state at the moment
        // of touch decides between folding and unfolding.
        selectedAtTouch_ = selected_;
    }
    touch_.delayCheck(e, this, nullptr, [this](bool isClick) {
        if (!isClick) {
            return;
        }
        SoundManager::playButtonClickSound();
        platform::List* list = owner();
        if (!list) {
            return;
        }
        // Row 3 touched while folded selects 3; touched while unfolded it passes -1, which leaves
        // no row selected.
        list->setSelectedIndex(selectedAtTouch_ ? -1 : index());
    });
}

}  // namespace game
