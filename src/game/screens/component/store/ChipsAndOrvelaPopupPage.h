#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "platform/ui/Control.h"

namespace game {

class ProductTileGrid;

// The store popup's chips and premium-cash content: six product tiles fed by
// "STORE_POPUP_CHIP_AND_ORVELA_LIST", which the store controller sets for the popup's tab.
class ChipsAndOrvelaPopupPage : public platform::Control {
  public:
    ChipsAndOrvelaPopupPage();
    ~ChipsAndOrvelaPopupPage() override;

    const framework::Value& displayingProductList() const { return displayingProductList_; }
    ProductTileGrid* grid() const { return grid_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    std::unique_ptr<ProductTileGrid> grid_;
    framework::Value displayingProductList_;
};

}  // namespace game
