/*
 * Draws one row of the activity list and turns taps on it into a selection or an open request.
 * setData() and setSelected() store the new state, raise a flag and invalidate; the work is done
 * later in draw(). There the order matters: content is filled in, the two heights are measured
 * from it, the parts are placed, and then the row either starts sliding to the height of its state
 * or takes it at once. The slide itself is run by unfolding_, whose closing callback shows the
 * texts of the state reached. Selection goes through the owning list, not straight to the row.
 */
#include "game/screens/component/activity/ActivityItemRenderer.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Value.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

using framework::layoutScale;

constexpr double kPad = 16;
constexpr double kTop = 12;      // above the title; with the gap under it, the 16 units of the heights
constexpr double kTitleGap = 4;  // between the title and what follows it
constexpr double kButtonWidth = 180;
constexpr double kButtonHeight = 56;
constexpr double kTextGap = 12;  // between the texts and the picture column or the button

// How the status button looks for one status.
struct StatusLook {
    const char* status;
    const char* up;
    const char* down;  // none: no pressed look
    const char* label;
    // A pointer to member, so the table can be constant while the format is read from the
    // TextFormatManager instance when a button is drawn.
    TextFormatPtr TextFormatManager::*format;
};

// Looked up by exact text in setStatusButton(); a status not listed here leaves the button hidden.
const StatusLook kStatusLooks[] = {
    {"0", "button_skin_yellow_up", "button_skin_yellow_down", "ACTIVITY.ACTIVITY_BTN_JOIN",
     &TextFormatManager::defaultButtonYellowLabelFmt},
    {"1", "button_skin_yellow_up", "button_skin_yellow_down", "ACTIVITY.ACTIVITY_BTN_IN_PROGRESS",
     &TextFormatManager::defaultButtonYellowLabelFmt},
    {"2", "button_skin_green_up", "button_skin_green_down", "ACTIVITY.ACTIVITY_BTN_GET_REWARD",
     &TextFormatManager::defaultButtonGreenLabelFmt},
    {"3", "button_skin_activity_in_progress", nullptr, "ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE",
     &TextFormatManager::activityButtonProgressFmt},
};

// A button picture stretched to the status button's size, its rounded ends kept.
std::shared_ptr<platform::Scale3Image> buttonSkin(const char* name) {
    auto texture = MainAtlas::texture(name);
    // The end is capped at a third of the picture, so the middle part never shrinks below a third.
    // With layoutScale(16) = 16, a picture 30 wide gets ends of 10 and a middle of 10; one 90 wide
    // gets ends of 16 and a middle of 58. Without a texture both are 0.
    const double end = texture ? std::min(texture->width() / 3, layoutScale(16)) : 0;
    auto skin =
        std::make_shared<platform::Scale3Image>(texture, end, texture ? texture->width() - 2 * end : 0);
    skin->setSize(layoutScale(kButtonWidth), layoutScale(kButtonHeight));
    return skin;
}

double heightOf(platform::Label& label) {
    // Validated first, so that the height read takes in a text or width set just before.
    label.validate();
    return label.height();
}

// Whether the touch began on the status button (its skin or its label).
bool beganOn(const platform::Touch& touch, const platform::DisplayObject* button) {
    // The target is held weakly; if the object is already gone, the touch counts as not on the
    // button.
    const auto target = touch.target.lock();
    return target && TouchHelper::isWithin(target.get(), button);
}

}  // namespace

ActivityItemRenderer::ActivityItemRenderer() {
    setHeight(layoutScale(INITIAL_HEIGHT));
    TouchHelper::listenTouches(*this, [this](platform::TouchEvent& event) { onTouch(event); });
}

ActivityItemRenderer::~ActivityItemRenderer() = default;

void ActivityItemRenderer::initialize() {
    const auto& formats = TextFormatManager::instance();
    unfolding_.build();

    picture_ = std::make_shared<platform::Sprite>();
    picture_->setTouchable(false);
    picture_->setScale(layoutScale(1));
    // The picture can arrive after the row was drawn. Its COMPLETE asks for a new layout, because
    // layoutParts() centres the picture by its real bounds.
    picture_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
    addChild(picture_);

    title_ = ViewParts::label(formats.activityTitleTitleFmt);
    hint_ = ViewParts::label(formats.activityDescFmt);
    hint_->setText(ViewParts::text("ACTIVITY.ACTIVITY_TIP_VIEW_DETAIL"));
    desc_ = ViewParts::label(formats.activityDescFmt);
    caption_ = ViewParts::label(formats.activityTitleTimeFmt);
    caption_->setText(ViewParts::text("ACTIVITY.ACTIVITY_TIME"));
    time_ = ViewParts::label(formats.activityDescFmt);
    for (const auto& label : {title_, hint_, desc_, caption_, time_}) {
        label->setWordWrap(true);
        addChild(label);
    }

    button_ = std::make_shared<platform::Button>();
    button_->setSize(layoutScale(kButtonWidth), layoutScale(kButtonHeight));
    button_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onStatusButton(); }, this);
    addChild(button_);
    // Nothing that depends on the state shows until the first slide has ended.
    hideChangingParts();
}

std::shared_ptr<ActivityVO> ActivityItemRenderer::record() const {
    return record_;
}

void ActivityItemRenderer::setData(std::any data) {
    // The record is accepted in two wrappings; data of another type, or none, leaves record_ null,
    // which drawContent() draws as empty texts.
    if (const auto* value = std::any_cast<framework::Value>(&data)) {
        record_ = value->as<ActivityVO>();
    } else if (const auto* vo = std::any_cast<std::shared_ptr<ActivityVO>>(&data)) {
        record_ = *vo;
    } else {
        record_.reset();
    }
    // Moved last, since value and vo point into data.
    ListItemRenderer::setData(std::move(data));
    dataChanged_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void ActivityItemRenderer::setSelected(bool selected) {
    // Setting the same state again must not restart the slide.
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    selectionChanged_ = true;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

// An explicit width wins, then the width of the list, then the initial width for a row that has
// neither yet.
double ActivityItemRenderer::rowWidth() const {
    if (explicitWidth() > 0) {
        return explicitWidth();
    }
    if (const platform::List* list = owner(); list && list->actualWidth() > 0) {
        return list->actualWidth();
    }
    return layoutScale(INITIAL_WIDTH);
}

void ActivityItemRenderer::draw() {
    const bool contentChanged = dataChanged_;
    if (contentChanged) {
        drawContent();
    }
    // Measuring validates five labels, so it is skipped while neither content nor width changed:
    // from 300 to 300.4 the old heights stay, at 301 they are taken anew. measuredWidth_ starts at
    // -1, so the first draw measures. It has to precede layoutParts(), which uses the label widths
    // and collapsedHeight_.
    if (contentChanged || std::abs(rowWidth() - measuredWidth_) > 0.5) {
        measure();
    }
    layoutParts();
    if (selectionChanged_) {
        selectionChanged_ = false;
        // The slide already heads for the heights just measured, so new data needs no separate
        // step.
        dataChanged_ = false;
        onSelectionChanged();
    } else if (dataChanged_) {
        dataChanged_ = false;
        if (!unfolding_.isAnimating()) {
            // A row reused for another record takes that record's height at once.
            setHeight(selected_ ? expandedHeight_ : collapsedHeight_);
            showPartsOfState();
            relayoutOwner();
        }
    }
    followHeight();
}

void ActivityItemRenderer::drawContent() {
    framework::IRemoteCacheService* cache = framework::ServiceLocator::remoteCacheService();
    if (cache) {
        cache->cacheImage(record_ ? record_->img : std::string(), picture_);
    } else {
        picture_->removeChildren();
    }
    title_->setText(record_ ? record_->title : std::string());
    desc_->setText(record_ ? record_->desc : std::string());
    time_->setText(record_ ? record_->time : std::string());
    setStatusButton(record_ ? record_->status : std::string());
}

void ActivityItemRenderer::setStatusButton(const std::string& status) {
    const auto look = std::find_if(std::begin(kStatusLooks), std::end(kStatusLooks),
                                   [&](const StatusLook& l) { return status == l.status; });
    // All three skins are cleared because the looks fill different ones: a row reused from status
    // "0" for status "3" would otherwise keep its up and down skins beside the new default skin.
    button_->setDefaultSkin(nullptr);
    button_->setUpSkin(nullptr);
    button_->setDownSkin(nullptr);
    // An unknown or missing status: a bare button, whatever the reused row showed before, and hidden, so
    // that nothing invisible opens the page.
    const bool known = look != std::end(kStatusLooks);
    button_->setVisible(known);
    if (!known) {
        button_->setLabel("");
        return;
    }
    if (look->down) {
        button_->setUpSkin(buttonSkin(look->up));
        button_->setDownSkin(buttonSkin(look->down));
    } else {
        button_->setDefaultSkin(buttonSkin(look->up));  // the same look pressed
    }
    button_->setLabel(ViewParts::text(look->label));
    if (const TextFormatPtr& format = TextFormatManager::instance().*(look->format)) {
        button_->setDefaultLabelFormat(toPlatformFormat(*format));
    }
}

void ActivityItemRenderer::measure() {
    const double s = layoutScale(1);
    const double w = rowWidth();
    const double textX = PICTURE_COLUMN * s;
    // What remains beside the picture column, gap, button and margin. With s = 1 a row of 600
    // leaves 600 - 16 - 180 - 12 - 100 = 292; a row of 300 would give -8 and is held at 1, so the
    // width stays positive.
    const double textWidth = std::max(s, w - kPad * s - kButtonWidth * s - kTextGap * s - textX);
    for (const auto& label : {title_, hint_, desc_, caption_, time_}) {
        label->setWidth(textWidth);
    }
    const double titleHeight = heightOf(*title_);
    // Both heights are computed whatever the state, so a slide has its target ready. With s = 1, a
    // title of 20 and a hint of 18 give 20 + 16 + 18 + 16 = 70; a description of 40 with time and
    // caption of 18 each gives 20 + 16 + 76 + 16 = 128.
    collapsedHeight_ = titleHeight + kPad * s + heightOf(*hint_) + kPad * s;
    expandedHeight_ =
        titleHeight + kPad * s + heightOf(*desc_) + heightOf(*time_) + heightOf(*caption_) + kPad * s;
    measuredWidth_ = w;
}

void ActivityItemRenderer::layoutParts() {
    const double s = layoutScale(1);
    const double w = rowWidth();
    const double textX = PICTURE_COLUMN * s;
    title_->setPosition(textX, kTop * s);
    const double below = kTop * s + heightOf(*title_) + kTitleGap * s;
    hint_->setPosition(textX, below);
    // Hint and description share one place, as they are not shown together.
    desc_->setPosition(textX, below);
    caption_->setPosition(textX, below + heightOf(*desc_));
    time_->setPosition(textX, caption_->y() + heightOf(*caption_));
    button_->setPosition(w - kPad * s - kButtonWidth * s, kTop * s);

    // The picture in the middle of its column, level with the collapsed row's middle.
    const platform::Rectangle bounds = picture_->getBounds(this);
    // With s = 1, a picture 80 wide starts at 10, and one wider than the column at 0. Vertically
    // it keeps below the top margin: a height of 60 in a collapsed row of 70 would give 5 and
    // becomes 12. Using collapsedHeight_ keeps it still while the row slides.
    const double pictureX = std::max(0.0, (PICTURE_COLUMN * s - bounds.width) / 2);
    const double pictureY = std::max(kTop * s, (collapsedHeight_ - bounds.height) / 2);
    // The bounds may start away from the sprite's own origin; that offset is subtracted so that
    // the visible picture, not the origin, lands on the computed point.
    picture_->setPosition(pictureX - (bounds.x - picture_->x()), pictureY - (bounds.y - picture_->y()));
}

void ActivityItemRenderer::followHeight() {
    unfolding_.follow(rowWidth());
}

void ActivityItemRenderer::onSelectionChanged() {
    // Hidden for the length of the slide. The closing callback reads selected_ when it runs, so
    // the parts shown fit the state at that moment.
    hideChangingParts();
    unfolding_.start(
        selected_ ? expandedHeight_ : collapsedHeight_, selected_, [this] { relayoutOwner(); },
        [this] {
            showPartsOfState();
            relayoutOwner();
        });
}

void ActivityItemRenderer::hideChangingParts() {
    for (const auto& label : {hint_, desc_, caption_, time_}) {
        label->setVisible(false);
    }
}

void ActivityItemRenderer::showPartsOfState() {
    hint_->setVisible(!selected_);
    for (const auto& label : {desc_, caption_, time_}) {
        label->setVisible(selected_);
    }
}

void ActivityItemRenderer::relayoutOwner() {
    if (platform::List* list = owner()) {
        // The places of the other rows depend on this row's height, so the list has to lay out
        // again after a change.
        list->invalidate(INVALIDATION_FLAG_LAYOUT);
    }
}

void ActivityItemRenderer::onTouch(platform::TouchEvent& event) {
    if (const auto began = event.getTouch(this, platform::TouchPhase::Began)) {
        // Remembered from the start of the touch, because the click is recognised in a later
        // event.
        touchOnButton_ = button_ && beganOn(*began, button_.get());
    }
    // check() stands first so that it sees the event even when the touch began on the button;
    // swapping the operands would skip it.
    if (touch_.check(event, this) != TouchHelper::CLICK || touchOnButton_) {
        return;  // the button's own taps are the button's
    }
    SoundManager::playButtonClickSound();
    platform::List* list = owner();
    if (!list) {
        return;
    }
    // The row asks the list to change the index and leaves selected_ alone; -1 clears the
    // selection.
    if (selected_) {
        list->setSelectedIndex(-1);
    } else {
        list->setSelectedIndex(index());
    }
}

void ActivityItemRenderer::onStatusButton() {
    SoundManager::playButtonClickSound();
    // Without a record the tap makes its sound and opens nothing.
    if (record_) {
        ViewParts::raise(CommandEventNames::OPEN_ACTIVITY_POP_UP, framework::Value(record_));
    }
}

}  // namespace game
