/*
 * Runs a horizontal carousel in which the table at centreIndex_ is grown, labelled and given real
 * photos while the others stay small. A touch or drag changes the centre in three steps:
 * reduceMiddleTable shrinks the old table, centreIndex_ moves, and adjustContainer scrolls to the
 * new one and grows it. This order matters, because the shrink and grow steps find their table
 * through centreIndex_ and shownCount_. Scrolling, snapping and table growth run as separate
 * tweens, each stopped before another takes over. Delayed callbacks that use the container check
 * alive_ first.
 */
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"

#include <algorithm>
#include <cmath>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "platform/app/Application.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Layout.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

double screenDpi() {
    // Without a running application, 160 dots per inch stands in, so distances in inches can still
    // be converted.
    platform::Application* app = platform::Application::current();
    return app != nullptr ? app->deviceInfo().screenDpi : 160;
}

double stageWidth() {
    return framework::RuntimeInfo::currentStageWidth();
}

}  // namespace

TableRenderContainer::TableRenderContainer() {
    // Must come before the list makes its first table, whose constructor reads the seat places.
    TableRender::init();
    buildList();
    buildPlusButtons();
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { listening_ = true; }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            // Forgets a touch in progress, so its end cannot count as a tap after the carousel
            // returns to the stage.
            listening_ = false;
            touching_ = false;
        },
        this);
}

TableRenderContainer::~TableRenderContainer() {
    *alive_ = false;
    // The snap tween works through a bare pointer to the list, so it must end before the list
    // does.
    stopSnap();
    for (TableRender* table : liveTables()) {
        // Growing tables have completions that capture this container.
        platform::TweenEngine::killTweensOf(table);
    }
}

void TableRenderContainer::buildList() {
    const double W = stageWidth();
    collection_ = std::make_shared<platform::ListCollection>();
    list_ = std::make_shared<platform::List>();
    list_->setName("tableList");
    auto layout = std::make_shared<platform::HorizontalLayout>();
    // With no width of their own and W / 2 of padding at both ends, tables are centred at whole
    // multiples of the gap: table 0 at scroll position 0, table 3 at three gaps.
    layout->setGap(layoutScale(GAP));
    // Tables have no size of their own: each one's origin lies on the list's midline, W / 2 + 600 k in.
    layout->setPadding(layoutScale(LIST_HEIGHT / 2), W / 2, 0, W / 2);
    list_->setLayout(layout);
    // Taps are judged in onListTouch, which also has to tell them from drags and edge touches.
    list_->setSelectable(false);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::On);
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    list_->setClipContent(false);
    list_->setMinInertiaDistance(MIN_INERTIA_DISTANCE);
    list_->setMaxStayTime(MAX_STAY_TIME);
    // A table reaches about 364 units either side of its origin.
    list_->setRendererMargin(layoutScale(GAP / 2 + 100));
    list_->setItemRendererFactory([this] {
        auto table = std::make_shared<TableRender>();
        table->setScale(TABLE_SCALE);
        // A table the list moves to another room starts small.
        table->onIndexChange = [](TableRender& moved) {
            // A growth still running would override the small scale and later add photos for a
            // table that is no longer the centred one.
            platform::TweenEngine::killTweensOf(&moved);
            moved.setScale(TABLE_SCALE);
            moved.removeLabels();
        };
        // The list owns the tables and these are weak pointers; expired ones are swept out
        // whenever a table is made, so the vector does not keep growing.
        liveTables_.erase(std::remove_if(liveTables_.begin(), liveTables_.end(),
                                         [](const std::weak_ptr<TableRender>& t) { return t.expired(); }),
                          liveTables_.end());
        liveTables_.push_back(table);
        return table;
    });
    list_->setSize(W, layoutScale(LIST_HEIGHT));
    list_->setDataProvider(collection_);
    list_->addEventListener(
        platform::Scroller::BEGIN_INTERACTION, [this](platform::Event&) { onDragBegin(); }, this);
    list_->addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [this](platform::Event&) { onScrollComplete(); }, this);
    list_->addEventListener(
        platform::Scroller::SCROLL, [this](platform::Event&) { onScroll(); }, this);
    list_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onListTouch(*touch);
            }
        },
        this);
    addChild(list_);
}

void TableRenderContainer::buildPlusButtons() {
    leftPlus_ = std::make_shared<PlusButton>();
    leftPlus_->setName("leftPlusButton");
    rightPlus_ = std::make_shared<PlusButton>();
    rightPlus_->setName("rightPlusButton");
    for (const auto& button : {leftPlus_, rightPlus_}) {
        button->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { requestCreateRoom(); }, this);
        button->setVisible(false);
        addChild(button);
    }
}

void TableRenderContainer::initialize() {
    IRenderContainer::initialize();
}

double TableRenderContainer::carouselY() const {
    // Before the first layout the height may be 0, and the list height stands in, which gives y =
    // 0. A container 100 pixels taller than the list gives 50, and a shorter one gives 0, not a
    // negative place.
    const double height = actualHeight() > 0 ? actualHeight() : layoutScale(LIST_HEIGHT);
    return std::max(0.0, std::round((height - layoutScale(LIST_HEIGHT)) / 2));
}

void TableRenderContainer::draw() {
    list_->setY(carouselY());
    placePlusButtons();
    centreStatus(0, carouselY(), stageWidth(), layoutScale(LIST_HEIGHT));
}

// ---- the operations of a room view -----------------------------------------------------------------------

void TableRenderContainer::addItems(const std::vector<int>& indexList, const Value& roomInfoList) {
    removeLoading();
    removeTip();
    // Must run while centreIndex_ and shownCount_ still describe the old tables, because it
    // shrinks the centred one through them.
    removeItems();
    const auto records = roomInfoList.size() > 0 ? recordsAt(indexList, roomInfoList) : std::vector<Value>{};
    shownCount_ = static_cast<int>(indexList.size());
    if (indexList.empty() || records.empty()) {
        shownCount_ = 0;
        addTip();
        return;
    }
    // Counts the records found, which may differ from the number of indexes asked for.
    shownCount_ = static_cast<int>(records.size());
    std::vector<std::any> items;
    items.reserve(records.size());
    for (const Value& record : records) {
        items.emplace_back(record);
    }
    // Matches the scroll position 0 that the new data starts from.
    centreIndex_ = 0;
    collection_->setData(std::move(items));  // back to scroll position 0
    // Lays the list out at once, before the plus buttons are placed by its scroll position.
    list_->validate();
    invalidate(INVALIDATION_FLAG_DATA);
    placePlusButtons();
    showPlusButtons(true);
    // The first table grows in a later callback, by which time the container may be gone; the weak
    // pointer lets the callback notice this.
    const std::weak_ptr<bool> alive = alive_;
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(this,
                                                                           [this, alive] {
                                                                               if (alive.lock()) {
                                                                                   normalizeMiddleTable();
                                                                               }
                                                                           }),
                                                  2);
}

void TableRenderContainer::removeItems() {
    // Comes before shownCount_ is cleared, since centredTable returns nullptr when the count is 0.
    // Zero seconds means no tween is left on a table about to be dropped.
    reduceMiddleTable(0);
    stopSnap();
    shownCount_ = 0;
    collection_->removeAll();
    showPlusButtons(false);
}

void TableRenderContainer::stopScrolling() {
    list_->stopScrolling();
}

std::vector<Value> TableRenderContainer::shownRooms() const {
    std::vector<Value> rooms;
    for (int i = 0; i < collection_->length(); ++i) {
        if (const auto* record = std::any_cast<Value>(&collection_->getItemAt(i))) {
            rooms.push_back(*record);
        }
    }
    return rooms;
}

void TableRenderContainer::requestCreateRoom() {
    dispatchEventWith(OPEN_CREATE_ROOM_POPUP);
}

// ---- tables ----------------------------------------------------------------------------------------------

TableRender* TableRenderContainer::tableAt(int index) const {
    // Gives nullptr when the list holds no table for this row, so callers must check.
    return dynamic_cast<TableRender*>(list_->rendererForRow(index));
}

TableRender* TableRenderContainer::centredTable() const {
    return shownCount_ > 0 ? tableAt(centreIndex_) : nullptr;
}

std::vector<TableRender*> TableRenderContainer::liveTables() const {
    std::vector<TableRender*> tables;
    for (const auto& table : liveTables_) {
        if (auto held = table.lock()) {
            tables.push_back(held.get());
        }
    }
    return tables;
}

void TableRenderContainer::normalizeMiddleTable(double seconds) {
    TableRender* table = centredTable();
    if (!table) {
        return;
    }
    // Labels show as soon as the growth starts, but photos wait for its end. A table passed over
    // quickly has its tween killed and so never asks for photos.
    table->addLabels();
    platform::TweenEngine::killTweensOf(table);
    // The list may let go of the table while it grows, so the completion does not keep it alive.
    const std::weak_ptr<platform::DisplayObject> weak = table->shared_from_this();
    const std::weak_ptr<bool> alive = alive_;
    platform::TweenOptions options;
    options.ease = "easeOutCubic";
    options.onComplete = [this, weak, alive] {
        if (!alive.lock()) {
            return;
        }
        // Touches count again once a table has grown, provided the carousel is on the stage.
        listening_ = stage() != nullptr;
        if (auto grown = std::dynamic_pointer_cast<TableRender>(weak.lock())) {
            grown->addUserPhoto();
        }
    };
    platform::TweenEngine::to(table->shared_from_this(), seconds, {{"scaleX", 1.0}, {"scaleY", 1.0}},
                              std::move(options));
}

void TableRenderContainer::reduceMiddleTable(double seconds) {
    TableRender* table = centredTable();
    if (!table) {
        return;
    }
    // Also stops the photos' pop-ins, and with them the downloads these would start.
    table->addDefaultPhoto();
    platform::TweenEngine::killTweensOf(table);
    // The immediate form: scale and labels are set here, with no completion to wait for.
    if (seconds <= 0) {
        table->setScale(TABLE_SCALE);
        table->removeLabels();
        return;
    }
    const std::weak_ptr<platform::DisplayObject> weak = table->shared_from_this();
    platform::TweenOptions options;
    options.ease = "easeOutCubic";
    options.onComplete = [weak] {
        if (auto shrunk = std::dynamic_pointer_cast<TableRender>(weak.lock())) {
            shrunk->removeLabels();
        }
    };
    platform::TweenEngine::to(table->shared_from_this(), seconds,
                              {{"scaleX", TABLE_SCALE}, {"scaleY", TABLE_SCALE}}, std::move(options));
}

// ---- snapping --------------------------------------------------------------------------------------------

double TableRenderContainer::snapSeconds(double pixels) {
    // Works in inches so that the pace looks alike on any screen: 320 pixels at 160 dpi are 2
    // inches. The limits keep tiny moves visible and long ones short.
    const double inches = std::abs(pixels) / screenDpi();
    return std::clamp(inches / ADJUST_VELOCITY, MIN_SNAP_SECONDS, MAX_SNAP_SECONDS);
}

bool TableRenderContainer::isSnapping() const {
    // The snap runs under its own key, apart from the tables' tweens, so it can be found and
    // stopped alone.
    return platform::TweenEngine::isTweening(&snapKey_);
}

void TableRenderContainer::stopSnap() {
    platform::TweenEngine::killTweensOf(&snapKey_);
}

void TableRenderContainer::adjustContainer() {
    const double target = layoutScale(GAP) * centreIndex_;
    const double position = list_->horizontalScrollPosition();
    // Already in place, so there is nothing to scroll and the table only grows.
    if (position == target) {
        normalizeMiddleTable();
        return;
    }
    const double seconds = snapSeconds(target - position);
    // The list's own glide and an earlier snap must both end, or they would fight the new tween
    // over the scroll position.
    list_->stopScrolling();
    stopSnap();
    platform::TweenOptions options;
    options.ease = "easeOutCubic";
    platform::List* list = list_.get();
    platform::TweenEngine::to(
        platform::TweenTarget::pointer(&snapKey_), seconds,
        {platform::TweenProperty([list] { return list->horizontalScrollPosition(); },
                                 [list](double x) { list->setHorizontalScrollPosition(x); }, target)},
        std::move(options));
    // The same duration as the snap, so the table is full size just as it reaches the centre.
    normalizeMiddleTable(seconds);
}

void TableRenderContainer::onDragBegin() {
    dragged_ = true;
    // Otherwise the finger and the snap would both move the list.
    stopSnap();
    if (shownCount_ > 0) {
        reduceMiddleTable();
    }
}

void TableRenderContainer::onScrollComplete() {
    // Only the rest of a drag settles the carousel (not a stop ordered from outside).
    if (!dragged_ || !stage()) {
        return;
    }
    // Cleared before adjustContainer stops the list, so a completion raised by that stop is
    // ignored here.
    dragged_ = false;
    const int n = shownCount_;
    if (n == 0) {
        return;
    }
    const double gap = layoutScale(GAP);
    // Picks the nearest table: 2.4 gaps give 2 and 2.6 give 3. The clamp covers a position pulled
    // past either end.
    centreIndex_ =
        std::clamp(static_cast<int>(std::floor(list_->horizontalScrollPosition() / gap + 0.5)), 0, n - 1);
    // When the list reports neither inertia nor a touch timeout, the drag's direction counts as
    // well: pulled from 2 to 2.3 gaps in direction 1, the nearest is 2 and the carousel goes on to
    // 3.
    if (!list_->triggerInertia() && !list_->touchTimeout()) {
        if (list_->moveDirectionX() == 2 && centreIndex_ > 0) {
            --centreIndex_;
        } else if (list_->moveDirectionX() == 1 && centreIndex_ < n - 1) {
            ++centreIndex_;
        }
    }
    adjustContainer();
}

void TableRenderContainer::onScroll() {
    // Marks the touch in progress as a scroll, so its end is not taken for a tap.
    hasScrolled_ = true;
    placePlusButtons();
}

// ---- touches ---------------------------------------------------------------------------------------------

void TableRenderContainer::onListTouch(platform::TouchEvent& event) {
    if (!listening_) {
        return;
    }
    if (auto began = event.getTouch(list_.get(), platform::TouchPhase::Began)) {
        touching_ = true;
        touchStartX_ = began->globalX;
        // A touch on a gliding or snapping carousel only stops it.
        hasScrolled_ = list_->isScrolling() || isSnapping();
        return;
    }
    auto ended = event.getTouch(list_.get(), platform::TouchPhase::Ended);
    // An end counts only if its beginning was seen here while listening.
    if (!ended || !touching_) {
        return;
    }
    touching_ = false;
    if (shownCount_ == 0 || hasScrolled_) {
        return;
    }
    // The limit is in inches, so the slack a finger gets does not depend on the pixel density.
    if (std::abs(ended->globalX - touchStartX_) >= MINIMUM_VALID_TOUCH_DISTANCE * screenDpi()) {
        return;
    }
    const double edge = layoutScale(EDGE_ZONE);
    // A tap near the left edge steps one table back. On the first table it falls through to the
    // checks below, as a right-edge tap does on the last one.
    if (ended->globalX < edge && centreIndex_ > 0) {
        // Shrinks the old table before the index moves on to its neighbour.
        reduceMiddleTable();
        --centreIndex_;
        adjustContainer();
        return;
    }
    if (ended->globalX > stageWidth() - edge && centreIndex_ < shownCount_ - 1) {
        reduceMiddleTable();
        ++centreIndex_;
        adjustContainer();
        return;
    }
    TableRender* table = centredTable();
    auto target = ended->target.lock();
    // Only the felt of the centred table opens its room; taps on the gaps or on other tables away
    // from the edges do nothing.
    if (table && target && target.get() == table->felt()) {
        raiseEnterRoomLater(table->record());
    }
}

// ---- plus buttons ----------------------------------------------------------------------------------------

void TableRenderContainer::placePlusButtons() {
    const double position = list_->horizontalScrollPosition();
    const double y = carouselY() + layoutScale(PLUS_BUTTON_CENTRE_Y);
    // The scroll position of the last table: five tables give four gaps, and none or one gives 0.
    const double last = layoutScale(GAP) * std::max(0, shownCount_ - 1);
    leftPlus_->validate();
    rightPlus_->validate();
    // The buttons lie outside the list and follow it by hand: this one touches the left edge at
    // position 0 and slides off as the list moves on.
    leftPlus_->setPosition(-position, y - leftPlus_->height() / 2);
    // At the last table, position equals last, which leaves the stage width less the button's
    // width: flush with the right edge.
    rightPlus_->setPosition(last + stageWidth() - position - layoutScale(PLUS_BUTTON_WIDTH),
                            y - rightPlus_->height() / 2);
}

void TableRenderContainer::showPlusButtons(bool shown) {
    leftPlus_->setVisible(shown);
    rightPlus_->setVisible(shown);
}

}  // namespace game
