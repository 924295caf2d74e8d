/*
 * Shows room records as a scrolling list and turns a tap on a row into a request to enter that
 * room. addItems() replaces the rows, and draw() fits the frame, the headers and the list to the
 * current size. A touch is followed from press to release in onListTouch(), while the scroll
 * listeners switch listening_ off so that a drag drops out of that path. The pressed and the lit
 * row are held weakly, since the list owns its rows and may release them at any time.
 */
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/DelayedCall.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/TiledImage.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

// Width of the strip, before scaling, that the frame keeps at the left, right and bottom of the
// list.
constexpr double kBorder = 8;

}  // namespace

ListRenderContainer::ListRenderContainer() {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

ListRenderContainer::~ListRenderContainer() {
    *alive_ = false;
    // The pending callback captures this container, so it is cancelled before the members go.
    if (highlightTimer_) {
        highlightTimer_->cancel();
    }
}

void ListRenderContainer::initialize() {
    IRenderContainer::initialize();
    const double width = actualWidth() > 0 ? actualWidth() : framework::RuntimeInfo::currentStageWidth();
    const double column = width / 4;

    list_ = std::make_shared<platform::List>();
    list_->setItemRendererFactory([] { return std::make_shared<ListRender>(); });
    list_->setDataProvider(std::make_shared<platform::ListCollection>());
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setHideScrollBarDuration(SCROLL_BAR_FADE_SECONDS);
    list_->setSelectable(false);
    list_->setClipContent(true);
    list_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onListTouch(*touch);
            }
        },
        this);
    list_->addEventListener(
        platform::Scroller::SCROLL_START,
        [this](platform::Event&) {
            // A drag never enters: stop listening until the scroll is over.
            hasScroll_ = true;
            listening_ = false;
            clearHighlight();
        },
        this);
    list_->addEventListener(
        platform::Scroller::SCROLL, [this](platform::Event&) { hasScroll_ = true; }, this);
    // Touches count again once the scroll has settled, but only on stage: a scroll that ends after
    // removal must not turn listening back on.
    list_->addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [this](platform::Event&) { listening_ = stage() != nullptr; },
        this);
    addChild(list_);

    frame_ = std::make_shared<platform::Sprite>();
    frame_->setTouchable(false);
    frame_->addChild(HallText::nineSlice("hall-list-mode-frame"));
    auto overlay = std::make_shared<platform::TiledImage>(MainAtlas::texture("hall-list-mode-frame-overlay"));
    overlay->setName("overlay");
    frame_->addChild(overlay);
    for (int i = 1; i <= 3; ++i) {
        auto split = std::make_shared<platform::Image>(MainAtlas::texture("hall-list-mode-frame-split"),
                                                       "hall-list-mode-frame-split");
        split->setRotation(0);
        split->setSize(layoutScale(2), layoutScale(36));
        // Each line is 2 wide and moved left by 1, which centres it on the border between two
        // columns. With columns of 240 at scale 1, the lines start at 239, 479 and 719.
        split->setPosition(column * i - layoutScale(1), layoutScale(16));
        frame_->addChild(split);
    }
    addChild(frame_);

    tabGroup_ = std::make_shared<ListTabGroup>(column);
    // A header press reorders the rows, so a scroll still in motion is stopped.
    tabGroup_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { stopScrolling(); }, this);
    addChild(tabGroup_);
}

void ListRenderContainer::draw() {
    const double width = actualWidth() > 0 ? actualWidth() : framework::RuntimeInfo::currentStageWidth();
    const double height =
        actualHeight() > 0 ? actualHeight() : framework::RuntimeInfo::currentStageHeight() - layoutScale(144);
    const double header = layoutScale(ListHeaderTab::HEIGHT);
    const double border = layoutScale(kBorder);
    // Child 0 is the nine-slice frame because initialize() adds it to frame_ first. Adding another
    // child before it would resize the wrong object.
    auto* frame = static_cast<platform::DisplayObject*>(frame_->getChildAt(0));
    frame->setWidth(width);
    frame->setHeight(height);
    if (auto* overlay = frame_->getChildByName("overlay")) {
        overlay->setWidth(width);
        overlay->setHeight(header);
    }
    // Flattened again after the resizing, so that the flattened picture has the new sizes.
    frame_->flatten();
    tabGroup_->setPosition(0, 0);
    if (const platform::LayoutPtr& layout = list_->layout()) {
        // Only the bottom padding changes; the other three are read from the layout and passed
        // back as they were.
        layout->setPadding(layout->paddingTop(), layout->paddingRight(), clearanceBelow_,
                           layout->paddingLeft());
    }
    list_->setPosition(border, header);
    // The header strip is taken off the top and the border off three sides. At scale 1, a
    // container of 960 by 640 leaves a list of 944 by 568. Both sizes stop at 0 when the container
    // is too small.
    list_->setSize(std::max(0.0, width - 2 * border), std::max(0.0, height - header - border));
    // The list must be validated before its actual size is used to centre the status display.
    list_->validate();
    centreStatus(list_->x(), list_->y(), list_->actualWidth(), list_->actualHeight());
}

void ListRenderContainer::addItems(const std::vector<int>& indexList, const Value& roomInfoList) {
    // The loading display, the tip and the old rows all go first, so that either outcome below, a
    // tip or new rows, starts from an empty list.
    removeLoading();
    removeTip();
    removeItems();
    const auto records = roomInfoList.size() > 0 ? recordsAt(indexList, roomInfoList) : std::vector<Value>{};
    // An empty index list, an empty room list and indexes that yield no records all end in the
    // tip.
    if (indexList.empty() || records.empty()) {
        addTip();
        return;
    }
    std::vector<std::any> items;
    items.reserve(records.size());
    for (const Value& record : records) {
        items.emplace_back(record);
    }
    if (list_) {
        list_->dataProvider()->setData(std::move(items));
    }
}

void ListRenderContainer::removeItems() {
    // The highlight is cleared while its row is still in place, so the row is not reused lit and
    // no pending timer lights it later.
    clearHighlight();
    if (list_) {
        list_->dataProvider()->removeAll();
    }
}

void ListRenderContainer::setClearanceBelow(double height) {
    clearanceBelow_ = std::max(0.0, height);
    // The padding is applied in draw(), so the change has to ask for a new layout.
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListRenderContainer::stopScrolling() {
    if (list_) {
        list_->stopScrolling();
    }
}

void ListRenderContainer::resumeTabGroup() {
    // tabGroup_ is created in initialize(), so validation has to come first for a container that
    // has not been set up yet.
    validate();
    tabGroup_->resumeTab();
}

int ListRenderContainer::rowCount() const {
    return list_ ? list_->dataProvider()->length() : 0;
}

ListRender* ListRenderContainer::highlightedRow() const {
    return dynamic_cast<ListRender*>(highlighted_.lock().get());
}

ListRender* ListRenderContainer::rowOf(platform::DisplayObject* target) {
    // Climbs from the touched object to the nearest enclosing row. The row counts only if the
    // touch hit its background itself; a touch on another child, or outside the rows, gives null.
    for (platform::DisplayObject* at = target; at; at = at->parent()) {
        if (auto* row = dynamic_cast<ListRender*>(at)) {
            return target == row->background() ? row : nullptr;
        }
    }
    return nullptr;
}

void ListRenderContainer::clearHighlight() {
    // Cancelling the timer matters as much as unlighting the row: otherwise a short tap or the
    // start of a drag would light the row after the touch is over.
    if (highlightTimer_) {
        highlightTimer_->cancel();
        highlightTimer_.reset();
    }
    if (auto* row = highlightedRow()) {
        row->setSelected(false);
    }
    highlighted_.reset();
}

void ListRenderContainer::onListTouch(platform::TouchEvent& e) {
    if (!listening_) {
        return;
    }
    if (auto began = e.getTouch(list_.get(), platform::TouchPhase::Began)) {
        // A new press forgets the scroll, highlight and record of the previous one, including
        // those left by a drag whose release was ignored.
        hasScroll_ = false;
        clearHighlight();
        auto target = began->target.lock();
        ListRender* row = rowOf(target.get());
        pressed_.reset();
        pressedRecord_ = Value();
        if (!row) {
            return;
        }
        pressed_ = row->shared_from_this();
        // The record is copied at the press, so the room entered is the one that was touched even
        // if the row receives other data before the release.
        pressedRecord_ = row->record();
        if (platform::Application* app = platform::Application::current()) {
            // The callback holds only a weak reference to the flag. Once the container is
            // destroyed the lock fails, and the callback returns without touching any member.
            const std::weak_ptr<bool> alive = alive_;
            highlightTimer_ = app->juggler().delayCall(
                [this, alive] {
                    if (!alive.lock()) {
                        return;
                    }
                    highlightTimer_.reset();
                    if (auto* pressedRow = dynamic_cast<ListRender*>(pressed_.lock().get())) {
                        pressedRow->setSelected(true);
                        highlighted_ = pressed_;
                    }
                },
                HIGHLIGHT_SECONDS);
        }
        return;
    }
    if (e.getTouch(list_.get(), platform::TouchPhase::Ended)) {
        // This must be worked out before pressed_ is reset below. Entering needs a touch without
        // scrolling, a row that still exists and a real record.
        const bool enter = !hasScroll_ && !pressed_.expired() && pressedRecord_.isRecord();
        clearHighlight();
        pressed_.reset();
        if (!enter) {
            return;
        }
        // A local copy lets the member be cleared before the request is raised, so one press
        // cannot raise it twice.
        const Value record = pressedRecord_;
        pressedRecord_ = Value();
        raiseEnterRoomLater(record);
    }
}

void ListRenderContainer::onAddedToStage() {
    listening_ = true;
}

void ListRenderContainer::onRemovedFromStage() {
    // Off stage, touches are ignored and the row is unlit, so the list comes back without an old
    // highlight.
    listening_ = false;
    clearHighlight();
}

}  // namespace game
