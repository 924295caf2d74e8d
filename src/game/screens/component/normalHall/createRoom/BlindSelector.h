#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "framework/util/pool/ObjectPool.h"
#include "framework/util/pool/SimpleFunctionFactory.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

// The small-blind choice of the create-room picker: a horizontal window showing the blinds of the field's
// empty rooms, one label centred at a time, with a minus button at its left and a plus button at its right.
// A drag or fling ends with the nearest label eased into the centre; plus and minus step one label. Each
// label reads the currency, the small blind, "/", the currency and twice the small blind.
class BlindSelector : public platform::Control {
  public:
    // Design units.
    static constexpr double WINDOW_WIDTH = 428;
    static constexpr double WINDOW_HEIGHT = 80;
    static constexpr double LABEL_WIDTH = 214;
    static constexpr double SNAP_SECONDS = 0.25;
    // Labels made ready when the selector is built; one more is made whenever none is left, and every
    // label given back is kept.
    static constexpr int POOL_READY = 5;
    static constexpr int POOL_MOST_HELD = std::numeric_limits<int>::max();

    BlindSelector();
    ~BlindSelector() override;

    // Rebuilds the labels from the store's `currentSmallBlindList` and selects the first.
    void setRoomListDataProvider(const RoomListDataProviderPtr& store);
    // The small blind of the selected label; none without labels.
    std::optional<double> currentSmallBlind() const;
    int selectedIndex() const { return selectedIndex_; }
    int labelCount() const { return static_cast<int>(blinds_.size()); }
    // The text of label k.
    std::string labelText(int k) const;
    // "$50/$100": the currency label, the small blind, "/", the currency label, twice the small blind.
    static std::string blindText(double smallBlind);

    platform::ScrollContainer* window() const { return window_.get(); }
    DynamicHitAreaButton* minusButton() const { return minus_.get(); }
    DynamicHitAreaButton* plusButton() const { return plus_.get(); }
    std::size_t pooledLabelCount() const { return pool_.heldCount(); }

  protected:
    void draw() override;

  private:
    void step(int delta);
    void easeTo(int index);
    void onScroll();
    void onScrollComplete();
    int nearestIndex() const;
    static std::shared_ptr<platform::Label> makeLabel();

    std::shared_ptr<DynamicHitAreaButton> minus_, plus_;
    std::shared_ptr<platform::Image> background_, overlay_;
    std::shared_ptr<platform::ScrollContainer> window_;
    std::shared_ptr<platform::Quad> extent_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
    framework::pool::ObjectPool<platform::Label> pool_{
        std::make_unique<framework::pool::SimpleFunctionFactory<platform::Label>>(&BlindSelector::makeLabel),
        POOL_READY, POOL_MOST_HELD, false};
    std::vector<double> blinds_;
    int selectedIndex_ = -1;
    bool stepping_ = false;  // a plus or minus is stopping the window
};

using BlindSelectorPtr = std::shared_ptr<BlindSelector>;

}  // namespace game
