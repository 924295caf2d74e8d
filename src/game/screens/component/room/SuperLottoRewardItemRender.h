#pragma once

#include <memory>

#include "game/model/SuperLottoVO.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

class CardType;
class PhotoLoader;

// One winner row of the super-lotto winners list (data: a shared SuperLottoVO): the photo, the name above
// the prize, the winning cards and the date and time at the right end, over a divider along the bottom.
// Rows are never selected.
class SuperLottoRewardItemRender : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ROW_HEIGHT = 88;
    static constexpr int PHOTO_SIZE = 50;

    // The size of every row (pixels): the list's width × the row height.
    static void init(double width, double height);

    SuperLottoRewardItemRender();

    void setData(std::any data) override;
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    std::shared_ptr<SuperLottoVO> record() const;
    PhotoLoader* photo() const { return photo_.get(); }
    platform::Label* nameLabel() const { return name_.get(); }
    platform::Label* moneyLabel() const { return money_.get(); }
    platform::Label* timeLabel() const { return time_.get(); }
    CardType* cards() const { return cards_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void showRecord(const SuperLottoVO& record);
    void showPhoto(const SuperLottoVO& record);

    std::shared_ptr<PhotoLoader> photo_;
    std::shared_ptr<platform::Label> name_, money_, time_;
    std::shared_ptr<CardType> cards_;
    std::shared_ptr<platform::Image> divider_;
    std::string fullName_;
};

}  // namespace game
