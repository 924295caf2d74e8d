#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/model/KnockoutVO.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Image;
class Label;
class Sprite;
}  // namespace platform

namespace game {

class DynamicHitAreaButton;
class KnockoutRewardItem;

// One knockout card of the match hall's carousel (an item renderer of its list; data: a KnockoutVOPtr):
// the prizes of places 1 to 3, the buy-in, the service fee, the players the match takes and a start button
// that raises "MATCH_HALL_ENTER_ROOM" {tid 0, ip, port} on the bus. Its content scales about the card's
// centre: 1 in the centre of the carousel, ITEM_SCALE elsewhere. The static pictures are flattened into
// one cached drawing two frames after each redraw; the texts and the button stay outside.
class KnockoutItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double FRAME_WIDTH = 680;
    static constexpr double FRAME_HEIGHT = 372;
    static constexpr double ITEM_SCALE = 0.8;
    static constexpr double SCALE_SECONDS = 0.5;

    KnockoutItemRenderer();
    ~KnockoutItemRenderer() override;

    void setData(std::any data) override;
    // The list gives the renderer another row; `onIndexChange` is then told.
    void setIndex(int index) override;
    std::function<void(KnockoutItemRenderer&)> onIndexChange;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override { selected_ = selected; }
    // The record shown, or nullptr.
    KnockoutVOPtr record() const;

    // Stops a change of scale under way; nothing more when the content already has that scale; with
    // animation (and on the stage) a 0.5 s tween.
    void setScale(double value, bool animation = false);
    double contentScale() const;

    platform::Sprite* staticLayer() const { return staticLayer_.get(); }
    DynamicHitAreaButton* startButton() const { return startButton_.get(); }
    KnockoutRewardItem* rewardItem(int place) const { return rewards_.at(place).get(); }
    platform::Label* applyChargeLabel() const { return applyCharge_.get(); }
    platform::Label* serviceChargeLabel() const { return serviceCharge_.get(); }
    platform::Label* playerNeedLabel() const { return playerNeed_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void layout();
    void showRecord(const KnockoutVO& record);
    void onStart();
    void flattenStaticLayer();

    bool selected_ = false;
    std::shared_ptr<platform::Sprite> content_;
    std::shared_ptr<platform::Sprite> staticLayer_;
    std::shared_ptr<platform::Sprite> textLayer_;
    std::shared_ptr<platform::DisplayObject> background_, shadow_;
    std::shared_ptr<platform::Image> titleIcon_, rewardLeft_, rewardRight_, applyIcon_;
    std::array<std::shared_ptr<KnockoutRewardItem>, 3> rewards_;
    std::shared_ptr<DynamicHitAreaButton> startButton_;
    std::shared_ptr<platform::Label> title_, rewardTitle_, applyText_, applyCharge_, serviceText_,
        serviceCharge_, playerNeed_;
    // Counts redraws, so that a flattening asked by an older redraw does nothing.
    unsigned redraws_ = 0;
};

}  // namespace game
