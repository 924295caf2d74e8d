#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/store/StorePageBase.h"

namespace platform {
class Image;
class Label;
class List;
}  // namespace platform

namespace game {

class FixedTabHeaderContainer;

// The store page's third tab: the player's purchases, newest first, in three columns (date, what was
// bought, status) under a titled frame; the spinner while "STORE_BUY_HISTORY" is being fetched, a hint
// when there is nothing to show.
class BuyHistoryPage : public StorePageBase {
  public:
    BuyHistoryPage();
    ~BuyHistoryPage() override;

    platform::List* list() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onHistory(const framework::Value& value);

    std::shared_ptr<FixedTabHeaderContainer> frame_;
    std::shared_ptr<platform::Label> dateTitle_, statusTitle_;
    std::shared_ptr<platform::Label> dateSample_;  // measures a date in the rows' format
    std::shared_ptr<platform::Image> split1_, split2_;
};

}  // namespace game
