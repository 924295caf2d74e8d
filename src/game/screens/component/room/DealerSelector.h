#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Timer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class TouchEvent;
}

namespace game {

class DealerItem;

// The dealer picker's carousel: a ring of dealers a grid width apart, of which the one on the centre line is
// the selection. At most four items are on the carousel; the other dealers wait in a queue and take the
// place of an item that leaves at one bound, entering at the other, so the dealers keep their list order
// around the ring. Arrows, taps on the neighbours, drags and flings turn it; a fling slows down and snaps
// onto the nearest dealer. Raises "change" when a move begins and "complete" when a dealer settles.
class DealerSelector : public platform::Sprite {
  public:
    static constexpr int MAX_ITEMS = 4;
    static constexpr int MAX_SELECT_MOVES = 32;
    static constexpr double LOOK_SECONDS = 0.2;
    static constexpr double SAMPLE_MS = 20;
    static constexpr int MAX_SAMPLES = 8;
    // Design units per second: a slower fling snaps.
    static constexpr double SNAP_SPEED = 48;
    // Pixels: the farthest a dealer may be from the centre line and still be the selection.
    static constexpr double SELECTION_REACH = 1000;

    // Width and height in pixels.
    DealerSelector(double w, double h);
    ~DealerSelector() override;

    // Ignored without a picture.
    void addDealer(int id, const std::string& name, platform::TexturePtr texture);
    // The id of the dealer nearest the centre line, -1 when there is none.
    int selectedDealer() const;
    // Turns the ring (at most 32 steps) until that dealer is on the centre line, and shows it selected.
    void setSelectedDealer(int id);
    int dealerNum() const { return static_cast<int>(items_.size() + overrangingDealers_.size()); }
    void move(double distance);
    // Brings the left neighbour to the centre.
    void nextimage();
    // Brings the right neighbour to the centre.
    void previousimage();

    double gridWidth() const { return gridWidth_; }
    double leftBound() const { return leftBound_; }
    double rightBound() const { return rightBound_; }
    double layoutWidth() const { return layoutWidth_; }
    double centreLine() const { return 1.5 * gridWidth_; }
    bool busy() const { return busy_; }
    bool flinging() const { return fling_ != nullptr; }
    double moveOffsetNum() const { return moveOffsetNum_; }
    // The items on the carousel in drawing order, and the dealers waiting.
    std::vector<DealerItem*> items() const;
    const std::deque<std::shared_ptr<DealerItem>>& overrangingDealers() const { return overrangingDealers_; }

  private:
    class Fling;
    friend class Fling;
    using ItemPtr = std::shared_ptr<DealerItem>;

    void arrowMove(double offset);
    DealerItem* centred() const;
    void enter(const ItemPtr& item, double x, bool above);
    void leave(DealerItem* item);
    static void showLook(DealerItem& item, bool selected);
    void tweenLook(DealerItem& item, bool selected, std::function<void()> done = nullptr, double byX = 0);
    void stopItemTweens();
    void stopFling();
    void onTouch(platform::TouchEvent& event);
    void onTouchBegan(double x);
    void onTouchMoved(double x);
    void onTouchEnded(double x);
    void stopSampling();
    void onFlingStep(double seconds);
    void snap();
    void settleCentre();
    void raise(const char* type);

    double width_, height_;
    double gridWidth_, leftBound_, rightBound_, layoutWidth_;
    std::vector<ItemPtr> items_;
    std::deque<ItemPtr> overrangingDealers_;
    double moveOffsetNum_ = 0;
    bool busy_ = false;
    std::shared_ptr<Fling> fling_;
    double flingSpeed_ = 0;
    double flingDeceleration_ = 0;
    // The current touch: where it began, the last position inside the bounds, the pointer now, samples.
    double touchStartX_ = 0;
    double lastMoveX_ = 0;
    bool moved_ = false;
    double pointerX_ = 0;
    double lastSampleX_ = 0;
    std::deque<double> samples_;
    platform::Timer sampleTimer_;
};

}  // namespace game
