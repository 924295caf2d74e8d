#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// One of the player's own prop cards in the player popup: the VIP card (1), the prop card (2) or the
// experience card (3). It shows whether the card is in use and what is left of it, and offers a buy button
// (the store's props tab) or, for the experience card, a use button. Its entry is the element of the
// published prop list itself, so a use that lowers the count is seen by every reader of that list.
class PropItem : public platform::Control {
  public:
    static constexpr int VIP_CARD = 1;
    static constexpr int HDDJ_CARD = 2;
    static constexpr int EXP_CARD = 3;
    static constexpr double ITEM_WIDTH = 440;
    static constexpr double ITEM_HEIGHT = 100;

    explicit PropItem(int propId);
    ~PropItem() override;

    int propId() const { return propId_; }
    // The entry of the prop list for this card; the entry already held changes nothing.
    void setData(const framework::Value& entry);
    const framework::Value& data() const { return entry_; }

    // The hours an effect of `seconds` lasts, whole hours rounded up.
    static long long hoursLeft(double seconds);
    // The index of the store popup's props tab: 2 when premium cash is offered, else 1.
    static int propsTabIndex();

    std::string stateText() const { return stateLabel_->text(); }
    std::string countText() const { return countLabel_->text(); }
    const DynamicHitAreaButtonPtr& buyButton() const { return buyButton_; }
    const DynamicHitAreaButtonPtr& useButton() const { return useButton_; }

  protected:
    void draw() override;

  private:
    void redraw();
    void redrawVipOrHddjCard(const char* noCardKey);
    void redrawExpCard();
    bool hasEntry() const { return entry_.isRecord() && entry_.has("a"); }
    std::string remainText() const;
    static std::string hoursText(double seconds);
    void onUseReply(const framework::Value& reply);
    void playUseEffect();
    void buy();
    void use();

    int propId_;
    framework::Value entry_;
    platform::Scale9ImagePtr background_;
    platform::ImagePtr picture_;
    platform::LabelPtr stateLabel_, countLabel_;
    DynamicHitAreaButtonPtr buyButton_, useButton_;
};

using PropItemPtr = std::shared_ptr<PropItem>;

}  // namespace game
