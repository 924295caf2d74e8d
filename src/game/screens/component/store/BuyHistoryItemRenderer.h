#pragma once

#include <memory>
#include <string>

#include "game/model/PayRecordVO.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Image;
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// One purchase of the history list: the buy date, what was bought and the order's status, in three columns
// whose bounds the page sets for every row. Data: a PayRecordVOPtr (anything else shows three empty labels).
// A tap selects the row (a light background fading in over 0.5 s) or clears the selection.
class BuyHistoryItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static inline double splitPos1 = 0;
    static inline double splitPos2 = 0;
    static inline double defaultWidth = 0;

    BuyHistoryItemRenderer();
    ~BuyHistoryItemRenderer() override;

    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;
    // The row takes a touch anywhere on it; its buttons first.
    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

    // The texts a record shows in its three columns.
    static std::string dateText(const PayRecordVO& record);
    static std::string detailText(const PayRecordVO& record);
    static std::string statusText(const PayRecordVO& record);

    platform::Label* dateLabel() const { return date_.get(); }
    platform::Label* detailLabel() const { return detail_.get(); }
    platform::Label* statusLabel() const { return status_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onTouch(platform::Event& e);
    void releaseLight();

    PayRecordVOPtr record_;
    bool selected_ = false;
    TouchHelper touch_;
    std::shared_ptr<platform::Scale9Image> dark_, light_;
    std::shared_ptr<platform::Image> split1_, split2_;
    std::shared_ptr<platform::Label> date_, detail_, status_;
};

}  // namespace game
