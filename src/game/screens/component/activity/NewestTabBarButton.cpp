/*
 * Stacks a background strip, a text and two remotely loaded pictures into a tab, and turns a
 * completed tap into an event for the owner. Setting an event starts both downloads at once,
 * though the arrow joins the display only while the tab is selected. Pictures arrive later and
 * with sizes unknown until then, so each arrival asks for a new layout, and draw() centres
 * whatever is there at that time.
 */
#include "game/screens/component/activity/NewestTabBarButton.h"

#include "framework/util/Layout.h"
#include "game/screens/component/activity/NewestPicture.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/Image.h"
#include "platform/ui/TiledImage.h"

namespace game {
namespace {

using framework::layoutScale;

// The tab's background: the left cap, the middle piece repeated and the right cap, drawn as one unit. It is
// what takes the tab's touches.
std::shared_ptr<platform::Sprite> strip(double width, double height) {
    auto sprite = std::make_shared<platform::Sprite>();
    auto left = ViewParts::picture("act-newest-tab-btn-left");
    auto right = ViewParts::picture("act-newest-tab-btn-right");
    for (const auto& cap : {left, right}) {
        cap->setTouchable(true);
        // A cap without height keeps its scale, as the division below would fail. A cap 50 high in
        // a strip of 100 is scaled by 2, which also widens it.
        if (cap->height() > 0) {
            cap->setScale(height / cap->height());
        }
    }
    auto middle = std::make_shared<platform::TiledImage>(MainAtlas::texture("act-newest-tab-btn-middle"));
    middle->setPosition(left->width(), 0);
    // Uses the cap widths after scaling; the floor of 0 covers a strip narrower than its two caps.
    middle->setSize(std::max(0.0, width - left->width() - right->width()), height);
    right->setPosition(width - right->width(), 0);
    // The middle goes in first, so the caps are drawn over its ends.
    sprite->addChild(middle);
    sprite->addChild(left);
    sprite->addChild(right);
    // Flattened last, when every piece has its final size and place.
    sprite->flatten();
    return sprite;
}

}  // namespace

NewestTabBarButton::NewestTabBarButton() {
    const double w = layoutScale(BUTTON_WIDTH), h = layoutScale(BUTTON_HEIGHT);
    setSize(w, h);
    strip_ = strip(w, h);
    addChild(strip_);
    label_ = ViewParts::label(TextFormatManager::instance().activityNewestFmt);
    label_->setWordWrap(true);
    // Leaves 8 layout units free on either side once the label is centred.
    label_->setWidth(w - layoutScale(16));
    label_->setText(ViewParts::text("ACTIVITY.ACT_NEWEST_EMPTY"));
    addChild(label_);
    picture_ = NewestPicture::layer();
    // Added after the label, so an arrived picture covers the text.
    addChild(picture_);
    arrow_ = NewestPicture::layer();
    for (const auto& layer : {picture_, arrow_}) {
        layer->addEventListener(
            platform::Event::COMPLETE, [this](platform::Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); },
            this);
    }
    // A tab without an event takes no touches at all.
    setTouchable(false);
    TouchHelper::listenTouches(*this, [this](platform::TouchEvent& event) { onTouch(event); });
}

NewestTabBarButton::~NewestTabBarButton() = default;

void NewestTabBarButton::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    if (selected_) {
        // Adding it again on each selection puts the arrow on top of the other children.
        addChild(arrow_);
    } else {
        removeChild(arrow_.get());
    }
    invalidate(INVALIDATION_FLAG_SELECTED);
}

void NewestTabBarButton::setData(ActivityNewestVOPtr data) {
    if (data == data_) {
        return;
    }
    data_ = std::move(data);
    setTouchable(data_ != nullptr);
    if (data_ != loaded_) {
        loaded_ = data_;
        NewestPicture::load(picture_, data_ ? data_->buttonImageUrl : std::string());
        NewestPicture::load(arrow_, data_ ? data_->arrowsUrl : std::string());
        label_->setText(
            ViewParts::text(data_ ? "ACTIVITY.ACT_NEWEST_LOADING_IMAGE" : "ACTIVITY.ACT_NEWEST_EMPTY"));
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void NewestTabBarButton::draw() {
    Control::draw();
    const double w = actualWidth(), h = actualHeight();
    // The label's size follows its text only after validation, and the centring below reads that
    // size.
    label_->validate();
    label_->setPosition(static_cast<int>((w - label_->width()) / 2),
                        static_cast<int>((h - label_->height()) / 2));
    // Bounds in the layer's own space leave out its current position, so repeated draws do not
    // shift the result; the casts keep whole pixels.
    const platform::Rectangle picture = picture_->getBounds(picture_.get());
    picture_->setPosition(static_cast<int>((w - picture.width) / 2),
                          static_cast<int>((h - picture.height) / 2));
    // The arrow stands centred over the tab and overlaps its top edge by half its height.
    const platform::Rectangle arrow = arrow_->getBounds(arrow_.get());
    arrow_->setPosition(static_cast<int>((w - arrow.width) / 2), static_cast<int>(-arrow.height / 2));
}

void NewestTabBarButton::onTouch(platform::TouchEvent& event) {
    if (touchHelper_.check(event, this) == TouchHelper::CLICK && data_) {
        dispatchEventWith(platform::Event::TRIGGERED);
    }
}

}  // namespace game
