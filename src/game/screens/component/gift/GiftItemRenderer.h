#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "game/model/GiftVO.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scale3Image.h"

namespace platform {
class Image;
class Label;
class Sprite;
class Tween;
class TouchEvent;
}  // namespace platform

namespace game {

// One tile of the gift popup's grid (data: a GiftVOPtr): the gift's picture, a currency icon for catalogue
// gifts, the worn or hot corner mark, the price or the sender, and the days of validity. A selected tile is
// raised by 12 units with its own background and text colours; the worn mark follows USER_DATA.user_gift.
class GiftItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double TILE_WIDTH = 136;
    static constexpr double RAISE = 12;
    static constexpr double SELECT_SECONDS = 0.3;

    GiftItemRenderer();
    ~GiftItemRenderer() override;

    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    // The record shown, or nullptr.
    GiftVOPtr record() const { return record_; }
    // The days of validity the tile shows for a record at `nowMs` (Unix milliseconds): the days left of an
    // owned gift (rounded up), a catalogue gift's own days; none for a gift without end.
    static std::optional<long long> daysShown(const GiftVO& gift, double nowMs);

    platform::Sprite* pictureContainer() const { return picture_.get(); }
    platform::Label* priceOrDescLabel() const { return priceOrDesc_.get(); }
    platform::Label* expiredDaysLabel() const { return expiredDays_.get(); }
    bool showsWornMark() const;
    bool showsHotMark() const;
    bool showsChipIcon() const;
    bool showsOrvelaIcon() const;
    bool showsSelectedBackground() const;
    double contentY() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void redraw();
    void drawMarks();
    void drawPriceLine();
    void applySelectionLook(bool selected);
    void onTouch(platform::TouchEvent& event);
    void onWornGift(const framework::Value& value);

    GiftVOPtr record_;
    bool selected_ = false;
    bool built_ = false;
    std::shared_ptr<platform::Sprite> content_;
    platform::Scale3ImagePtr normalBackground_, selectedBackground_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<platform::Image> chipIcon_, orvelaIcon_, wornMark_, hotMark_;
    std::shared_ptr<platform::Label> priceOrDesc_, expiredDays_;
    std::shared_ptr<platform::Tween> move_;
    TouchHelper touch_;
};

}  // namespace game
