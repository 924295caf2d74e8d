/*
 * Keeps an index into the list of small blinds in step with a horizontally scrolling row of
 * labels. setRoomListDataProvider fills blinds_ with one pooled label per entry and goes back to
 * the first. From then on the index is set either by the scroll events, which derive it from the
 * window's position, or by step(), which picks the index first and then moves the window to match.
 * currentSmallBlind() can be read at any moment, even while the window is still easing. blinds_
 * and labels_ run in parallel and must be rebuilt together.
 */
#include "game/screens/component/normalHall/createRoom/BlindSelector.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"

namespace game {

using framework::layoutScale;

namespace {

std::shared_ptr<DynamicHitAreaButton> stepButton(const char* up, const char* down) {
    return std::make_shared<DynamicHitAreaButton>(
        std::make_shared<platform::Image>(MainAtlas::texture(up), up),
        std::make_shared<platform::Image>(MainAtlas::texture(down), down));
}

}  // namespace

BlindSelector::BlindSelector() {
    const double w = layoutScale(WINDOW_WIDTH);
    const double h = layoutScale(WINDOW_HEIGHT);
    minus_ = stepButton("hall-minus-btn-up", "hall-minus-btn-down");
    minus_->setName("minusButton");
    minus_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { step(-1); }, this);
    plus_ = stepButton("hall-plus-btn-up", "hall-plus-btn-down");
    plus_->setName("plusButton");
    plus_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { step(1); }, this);

    background_ = std::make_shared<platform::Image>(MainAtlas::texture("hall-blind-selector-background"),
                                                    "hall-blind-selector-background", w, h);
    background_->setTouchable(false);
    window_ = std::make_shared<platform::ScrollContainer>();
    window_->setName("blindWindow");
    window_->setHorizontalScrollPolicy(platform::ScrollPolicy::On);
    window_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    window_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    window_->setSize(w, h);
    window_->addEventListener(
        platform::Scroller::SCROLL, [this](platform::Event&) { onScroll(); }, this);
    // Runs when scrolling ends, including a stop made by step(), which is why the handler has to
    // look at stepping_.
    window_->addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [this](platform::Event&) { onScrollComplete(); }, this);
    // The content's extent: half a label of room before the first and after the last.
    extent_ = std::make_shared<platform::Quad>(w, h, 0x000000);
    extent_->setAlpha(0);
    window_->addContent(extent_);
    overlay_ = std::make_shared<platform::Image>(MainAtlas::texture("hall-blind-selector-overlay"),
                                                 "hall-blind-selector-overlay", w, h);
    overlay_->setTouchable(false);
    // Later children are drawn on top, so the labels in the window lie between the background and
    // the overlay. The overlay covers the window and is not touchable, so drags still reach the
    // window beneath it.
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{minus_, plus_, background_, window_, overlay_}) {
        addChild(child);
    }
}

BlindSelector::~BlindSelector() = default;

std::shared_ptr<platform::Label> BlindSelector::makeLabel() {
    return HallText::label(HallText::bitmapFormat("NUMBER_FONT", 28, 0xFFFFFF));
}

// The number is doubled before it is formatted, so each half is shortened by its own size.
std::string BlindSelector::blindText(double smallBlind) {
    const std::string currency = HallText::text("COMMON.CURRENCY_LABEL");
    return currency + Formatter::formatBigNumber(smallBlind) + "/" + currency +
           Formatter::formatBigNumber(smallBlind * 2);
}

// Old labels leave the window before they go back to the pool, so that a label handed out again
// below has no parent. A null store counts as an empty list: no labels, and an index of -1.
void BlindSelector::setRoomListDataProvider(const RoomListDataProviderPtr& store) {
    for (const auto& label : labels_) {
        label->removeFromParent();
        pool_.recycle(label);
    }
    labels_.clear();
    blinds_ = store ? store->currentSmallBlindList() : std::vector<double>{};
    const double width = layoutScale(LABEL_WIDTH);
    for (std::size_t k = 0; k < blinds_.size(); ++k) {
        auto label = pool_.retrive();
        label->setText(blindText(blinds_[k]));
        label->validate();
        // Label k gets a slot that starts half a slot in. With slots of 214 and a window of 428,
        // label 2 has its centre at 107 + 428 + 107 = 642, which is also the middle of the window
        // when scrolled to 2 * 214 = 428. Scroll position index * LABEL_WIDTH therefore centres
        // that label.
        label->setPosition(width / 2 + width * static_cast<double>(k) + (width - label->width()) / 2,
                           (layoutScale(WINDOW_HEIGHT) - label->height()) / 2);
        window_->addContent(label);
        labels_.push_back(label);
    }
    // One slot more than there are labels makes the furthest scroll position that of the last
    // label: four labels give 5 * 214 - 428 = 642 = 3 * 214.
    extent_->setWidth(width * static_cast<double>(blinds_.size() + 1));
    window_->stopScrolling();
    window_->invalidate();
    window_->validate();
    window_->setHorizontalScrollPosition(0);
    // Set last, because stopping or moving the window can run the scroll handlers, which write the
    // index too.
    selectedIndex_ = blinds_.empty() ? -1 : 0;
}

std::optional<double> BlindSelector::currentSmallBlind() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= labelCount()) {
        return std::nullopt;
    }
    return blinds_[static_cast<std::size_t>(selectedIndex_)];
}

std::string BlindSelector::labelText(int k) const {
    return k >= 0 && k < labelCount() ? labels_[static_cast<std::size_t>(k)]->text() : std::string();
}

int BlindSelector::nearestIndex() const {
    const int k =
        static_cast<int>(std::floor(window_->horizontalScrollPosition() / layoutScale(LABEL_WIDTH) + 0.5));
    return std::clamp(k, 0, std::max(0, labelCount() - 1));
}

void BlindSelector::onScroll() {
    // The index follows a drag or a fling; an easing towards a chosen label keeps its choice.
    if (labelCount() > 0 && !window_->isTweening()) {
        selectedIndex_ = nearestIndex();
    }
}

void BlindSelector::onScrollComplete() {
    if (labelCount() == 0 || stepping_) {
        return;  // a step's own stop: the stepped choice stands
    }
    selectedIndex_ = nearestIndex();
    // Compares with the same product that easeTo() aims for, so a window already resting on its
    // label starts no further ease.
    if (window_->horizontalScrollPosition() != layoutScale(LABEL_WIDTH) * selectedIndex_) {
        easeTo(selectedIndex_);
    }
}

void BlindSelector::step(int delta) {
    const int next = selectedIndex_ + delta;
    // There is no wrapping: a step past either end returns before the stop below, leaving an ease
    // under way to finish.
    if (labelCount() == 0 || next < 0 || next >= labelCount()) {
        return;
    }
    // Stopping an ease still under way reports a completed scroll, which would choose the label nearest
    // the window's position of the moment instead of the one stepped to: the choice is set after the stop
    // and that report ignored, so that the label eased to is always the one Start enters.
    stepping_ = true;
    window_->stopScrolling();
    stepping_ = false;
    selectedIndex_ = next;
    easeTo(next);
}

void BlindSelector::easeTo(int index) {
    window_->tweenScrollPosition(layoutScale(LABEL_WIDTH) * index, 0, SNAP_SECONDS, "easeOut");
}

// The buttons are validated first because their sizes decide the row: the tallest part sets the
// height and the others are centred in it. The total size is reported at the end, and the pop-up
// uses it to centre the selector.
void BlindSelector::draw() {
    minus_->validate();
    plus_->validate();
    const double h = std::max({layoutScale(WINDOW_HEIGHT), minus_->height(), plus_->height()});
    const double gap = layoutScale(12);
    minus_->setPosition(0, (h - minus_->height()) / 2);
    const double windowX = minus_->width() + gap;
    const double windowY = (h - layoutScale(WINDOW_HEIGHT)) / 2;
    background_->setPosition(windowX, windowY);
    window_->setPosition(windowX, windowY);
    overlay_->setPosition(windowX, windowY);
    plus_->setPosition(windowX + layoutScale(WINDOW_WIDTH) + gap, (h - plus_->height()) / 2);
    setSizeInternal(plus_->x() + plus_->width(), h, false);
}

}  // namespace game
