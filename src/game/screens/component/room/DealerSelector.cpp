/*
 * Runs an endless carousel of dealers that is dragged, flung, tapped or stepped by arrows. The
 * dealers in items_ are on show and the rest wait in overrangingDealers_; read one after the other
 * they form a ring, and move passes dealers between the two. Arrow tweens, drags and fling steps
 * shift the ring through move, while the final snap slides the items by tweens. busy_ covers arrow
 * moves and flings until they settle and holds off new arrow moves. CHANGE is raised when the
 * centred dealer is let go, COMPLETE when the ring settles.
 */
#include "game/screens/component/room/DealerSelector.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/DealerItem.h"
#include "game/util/TouchHelper.h"
#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Animatable.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

// Seconds over which a fling's samples are taken to have come.
constexpr double kSampleSpan = 0.1;

platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

// Drives a fling on the animation clock until the carousel stops it.
class DealerSelector::Fling : public platform::Animatable {
  public:
    explicit Fling(DealerSelector& owner) : owner_(&owner) {}
    void advanceTime(double seconds) override {
        if (owner_) {
            owner_->onFlingStep(seconds);
        }
    }
    bool isComplete() const override { return owner_ == nullptr; }
    // Clearing the owner makes the fling report itself complete and keeps a late advanceTime from
    // reaching the carousel.
    void stop() { owner_ = nullptr; }

  private:
    DealerSelector* owner_;
};

// With w = 600 a grid cell is 200 wide, the bounds lie at -100 and 700 and the layout is 800 long.
// A dealer on a bound has his whole cell outside the clip rectangle, so he can change ends out of
// view.
DealerSelector::DealerSelector(double w, double h)
    : width_(w),
      height_(h),
      gridWidth_(w / 3),
      leftBound_(-0.5 * w / 3),
      rightBound_(3.5 * w / 3),
      layoutWidth_(4 * w / 3) {
    setName("DealerSelector");
    // A clear area, so that the gaps between dealers take touches too.
    auto area = std::make_shared<platform::Quad>(w, h, 0x000000);
    area->setAlpha(0);
    addChild(area);
    setClipRect(platform::Rectangle{0, 0, w, h});
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
}

// The timer, the fling and the tween callbacks hold a plain pointer to the carousel, so each is
// cut off before it goes.
DealerSelector::~DealerSelector() {
    stopSampling();
    stopFling();
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(this);
        stopItemTweens();
    }
}

// ---- the ring -----------------------------------------------------------------------------------------

void DealerSelector::addDealer(int id, const std::string& name, platform::TexturePtr texture) {
    if (!texture) {
        return;
    }
    auto item = std::make_shared<DealerItem>(id, name, std::move(texture));
    item->setGridWidth(gridWidth_);
    showLook(*item, false);
    if (static_cast<int>(items_.size()) < MAX_ITEMS) {
        // With 200 pixel cells the first dealers stand at -100, 100, 300 and so on. A waiting
        // dealer gets no x here, as enter sets it.
        item->setX((static_cast<double>(items_.size()) - 0.5) * gridWidth_);
        addChild(item);
        items_.push_back(item);
    } else {
        overrangingDealers_.push_back(item);
    }
}

std::vector<DealerItem*> DealerSelector::items() const {
    std::vector<DealerItem*> out;
    for (const auto& item : items_) {
        out.push_back(item.get());
    }
    return out;
}

// Finds the nearest dealer within SELECTION_REACH, the limit included, or null; on a tie the later
// one in items_ wins.
DealerItem* DealerSelector::centred() const {
    DealerItem* nearest = nullptr;
    double best = SELECTION_REACH;
    for (const auto& item : items_) {
        const double off = std::abs(item->x() - centreLine());
        if (off <= best) {
            best = off;
            nearest = item.get();
        }
    }
    return nearest;
}

int DealerSelector::selectedDealer() const {
    const DealerItem* item = centred();
    return item ? item->id() : -1;
}

// Steps the ring right by whole cells, without a tween, until the dealer is centred.
// MAX_SELECT_MOVES ends the search for an id that isn't in the ring.
void DealerSelector::setSelectedDealer(int id) {
    for (int step = 0; step < MAX_SELECT_MOVES && !items_.empty() && selectedDealer() != id; ++step) {
        move(gridWidth_);
    }
    DealerItem* centre = centred();
    for (const auto& item : items_) {
        showLook(*item, item.get() == centre);
    }
}

// Shifts the shown dealers and passes those that cross a bound through the waiting queue. With A B
// C D shown and E F waiting, a left move that drops A leaves B C D E shown and F A waiting, so the
// ring's order holds. When none wait, the dealer that left re-enters at the other end.
void DealerSelector::move(double distance) {
    // The loop changes items_, so it walks a copy, which also keeps an entering dealer from being
    // shifted twice. The side being left goes first, so that several leavers queue in ring order.
    std::vector<ItemPtr> order = items_;
    if (distance > 0) {
        std::reverse(order.begin(), order.end());
    }
    for (const ItemPtr& item : order) {
        const double x = item->x() + distance;
        item->setX(x);
        // With bounds -100 and 700, x = -130 is 30 past the left one and re-enters at 670, a shift
        // of exactly one layout width.
        if (x < leftBound_) {
            leave(item.get());
            overrangingDealers_.push_back(item);
            ItemPtr next = overrangingDealers_.front();
            overrangingDealers_.pop_front();
            // The remainder keeps the sign of the overshoot: as far inside the other bound.
            enter(next, rightBound_ + std::fmod(x - leftBound_, layoutWidth_), true);
        } else if (x > rightBound_) {
            leave(item.get());
            overrangingDealers_.push_front(item);
            ItemPtr next = overrangingDealers_.back();
            overrangingDealers_.pop_back();
            enter(next, leftBound_ + std::fmod(x - rightBound_, layoutWidth_), false);
        }
    }
}

void DealerSelector::enter(const ItemPtr& item, double x, bool above) {
    item->setX(x);
    showLook(*item, false);
    if (above) {
        addChild(item);
        items_.push_back(item);
    } else {
        addChildAt(item, 1);  // above the touch area only
        items_.insert(items_.begin(), item);
    }
}

void DealerSelector::leave(DealerItem* item) {
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(item);
    }
    const auto it =
        std::find_if(items_.begin(), items_.end(), [item](const ItemPtr& i) { return i.get() == item; });
    if (it != items_.end()) {
        ItemPtr keep = *it;
        items_.erase(it);
        removeChild(keep.get());
    }
}

// ---- looks --------------------------------------------------------------------------------------------

void DealerSelector::showLook(DealerItem& item, bool selected) {
    item.setScale(selected ? DealerItem::SELECTED_SCALE : DealerItem::OTHER_SCALE);
    item.setAlpha(selected ? DealerItem::SELECTED_ALPHA : DealerItem::OTHER_ALPHA);
    item.setLabelEnable(selected);
}

// Scales and fades the item to its look and, with byX, slides it to a target fixed from its
// present x. Shifting the ring during that slide would clash with it, so arrows and touches call
// stopItemTweens first.
void DealerSelector::tweenLook(DealerItem& item, bool selected, std::function<void()> done, double byX) {
    item.setLabelEnable(selected);
    platform::Juggler* j = juggler();
    if (!j) {
        showLook(item, selected);
        item.setX(item.x() + byX);
        if (done) {
            done();
        }
        return;
    }
    auto tween = std::make_shared<platform::Tween>(item.shared_from_this(), LOOK_SECONDS);
    tween->scaleTo(selected ? DealerItem::SELECTED_SCALE : DealerItem::OTHER_SCALE)
        .fadeTo(selected ? DealerItem::SELECTED_ALPHA : DealerItem::OTHER_ALPHA);
    if (byX != 0) {
        tween->animate("x", item.x() + byX);
    }
    if (done) {
        tween->setOnComplete(std::move(done));
    }
    j->add(tween);
}

void DealerSelector::stopItemTweens() {
    if (platform::Juggler* j = juggler()) {
        for (const auto& item : items_) {
            j->removeTweens(item.get());
        }
    }
}

void DealerSelector::raise(const char* type) {
    dispatchEventWith(type);
}

// ---- arrows -------------------------------------------------------------------------------------------

void DealerSelector::nextimage() {
    arrowMove(gridWidth_);
}

void DealerSelector::previousimage() {
    arrowMove(-gridWidth_);
}

// Puts the distance to go into moveOffsetNum_ and tweens it to 0. Each frame moves the ring by
// what was used up: a fall from 200 to 150 is move(50), and the steps add up to one cell.
void DealerSelector::arrowMove(double offset) {
    if (busy_) {
        return;
    }
    busy_ = true;
    stopFling();
    stopItemTweens();
    moveOffsetNum_ += offset;
    raise(platform::Event::CHANGE);
    for (const auto& item : items_) {
        tweenLook(*item, false);
    }
    platform::Juggler* j = juggler();
    if (!j) {
        move(moveOffsetNum_);
        moveOffsetNum_ = 0;
        settleCentre();
        return;
    }
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), LOOK_SECONDS, "easeOut");
    tween->animate([this] { return moveOffsetNum_; },
                   [this](double value) {
                       const double old = moveOffsetNum_;
                       moveOffsetNum_ = value;
                       move(old - value);
                   },
                   0);
    tween->setOnComplete([this] { settleCentre(); });
    j->add(tween);
}

void DealerSelector::settleCentre() {
    DealerItem* centre = centred();
    if (!centre) {
        raise(platform::Event::COMPLETE);
        busy_ = false;
        return;
    }
    // busy_ clears only after the dealer has grown and COMPLETE was raised, so the next arrow move
    // has to wait for both.
    tweenLook(*centre, true, [this] {
        raise(platform::Event::COMPLETE);
        busy_ = false;
    });
}

// ---- touches ------------------------------------------------------------------------------------------

void DealerSelector::onTouch(platform::TouchEvent& event) {
    const auto touch = event.getTouch(this);
    if (!touch) {
        return;
    }
    switch (touch->phase) {
        case platform::TouchPhase::Began:
            onTouchBegan(touch->globalX);
            break;
        case platform::TouchPhase::Moved:
            onTouchMoved(touch->globalX);
            break;
        case platform::TouchPhase::Ended:
            onTouchEnded(touch->globalX);
            break;
        default:
            break;
    }
}

void DealerSelector::onTouchBegan(double x) {
    stopFling();
    stopItemTweens();
    // Follows stopItemTweens, which would otherwise remove this shrinking tween as well.
    if (DealerItem* centre = centred()) {
        tweenLook(*centre, false);
    }
    raise(platform::Event::CHANGE);
    touchStartX_ = lastMoveX_ = pointerX_ = lastSampleX_ = x;
    samples_.clear();
    // An arrow move in progress freezes where it is; the snap at the release puts the ring back on its
    // grid, so what the move had left to do is dropped rather than added to the next one.
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(this);
    }
    moveOffsetNum_ = 0;
    stopSampling();
    if (platform::Application* app = platform::Application::current()) {
        sampleTimer_.setInterval(app->timers(), SAMPLE_MS, [this] {
            // Records the travel since the last tick and keeps the latest MAX_SAMPLES, so the
            // fling's speed follows the end of the drag, not its whole length.
            samples_.push_back(pointerX_ - lastSampleX_);
            lastSampleX_ = pointerX_;
            if (static_cast<int>(samples_.size()) > MAX_SAMPLES) {
                samples_.pop_front();
            }
        });
    }
}

void DealerSelector::onTouchMoved(double x) {
    pointerX_ = x;
    const double left = localToGlobal({leftBound_, 0}).x;
    const double right = localToGlobal({rightBound_, 0}).x;
    if (x <= left || x >= right) {
        return;
    }
    // Moves by whole pixels and keeps the fraction for later: a drag of 10.7 moves 10, and 0.5
    // more then moves 1. Travel outside the bounds leaves lastMoveX_ alone, so the ring catches up
    // when the pointer returns.
    const double whole = std::trunc(x - lastMoveX_);
    if (whole != 0) {
        move(whole);
        lastMoveX_ += whole;
    }
}

void DealerSelector::onTouchEnded(double x) {
    pointerX_ = x;
    stopSampling();
    if (std::abs(x - touchStartX_) < TouchHelper::cancelDistance() && !busy_) {
        // With the stage middle at 400 and 200 pixel cells, a tap left of 350 brings in the left
        // neighbour and one right of 450 the right neighbour; in between, the centred dealer gets
        // his selected look back.
        const double middle = framework::RuntimeInfo::currentStageWidth() / 2;
        const double quarter = gridWidth_ / 4;
        if (x < middle - quarter && x > localToGlobal({leftBound_, 0}).x) {
            nextimage();
        } else if (x > middle + quarter && x < localToGlobal({rightBound_, 0}).x) {
            previousimage();
        } else {
            raise(platform::Event::COMPLETE);
            if (DealerItem* centre = centred()) {
                busy_ = true;
                tweenLook(*centre, true, [this] { busy_ = false; });
            }
        }
        return;
    }
    if (samples_.empty()) {
        return;  // left where it is
    }
    // Samples of 6, 10 and 8 pixels give 24 / (0.1 * 3) = 80 pixels a second. The deceleration is
    // the same number with the opposite sign, so the speed would reach 0 after about one second,
    // however fast the fling began.
    flingSpeed_ = std::accumulate(samples_.begin(), samples_.end(), 0.0) /
                  (kSampleSpan * static_cast<double>(samples_.size()));
    flingDeceleration_ = -flingSpeed_;
    stopFling();
    fling_ = std::make_shared<Fling>(*this);
    if (platform::Juggler* j = juggler()) {
        j->add(fling_);
    }
}

void DealerSelector::stopSampling() {
    sampleTimer_.cancel();
}

// ---- fling and snap -----------------------------------------------------------------------------------

void DealerSelector::stopFling() {
    if (fling_) {
        fling_->stop();
        fling_ = nullptr;
    }
}

void DealerSelector::onFlingStep(double seconds) {
    busy_ = true;
    flingSpeed_ += flingDeceleration_ * seconds;
    move(flingSpeed_ * seconds);
    if (std::abs(flingSpeed_) < framework::layoutScale(SNAP_SPEED)) {
        stopFling();
        snap();
    }
}

// Slides the shown dealers by one common distance, so their spacing holds; move isn't used, so
// none of them changes ends here.
void DealerSelector::snap() {
    DealerItem* nearest = centred();
    if (!nearest) {
        busy_ = false;
        return;
    }
    const double distance = centreLine() - nearest->x();
    raise(platform::Event::COMPLETE);
    // Shared by the callbacks, which outlive this call; the last of the others to finish clears
    // busy_.
    const auto others = std::make_shared<int>(static_cast<int>(items_.size()) - 1);
    // Busy ends with the others' tweens; a lone dealer has none, so its own tween ends it.
    tweenLook(*nearest, true, *others == 0 ? std::function<void()>([this] { busy_ = false; }) : nullptr,
              distance);
    for (const auto& item : items_) {
        if (item.get() != nearest) {
            tweenLook(
                *item, false,
                [this, others] {
                    if (--*others == 0) {
                        busy_ = false;
                    }
                },
                distance);
        }
    }
}

}  // namespace game
