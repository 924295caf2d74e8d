#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/store/StorePageBase.h"

namespace game {

class ProductTileGrid;

// The store page's first tab: a grid of at most six chips or premium-cash tiles, following the currency
// switch of the page header; a tap on a tile buys its product.
class ChipsAndOrvelaStorePage : public StorePageBase {
  public:
    ChipsAndOrvelaStorePage();
    ~ChipsAndOrvelaStorePage() override;

    const framework::Value& displayingProductList() const { return displayingProductList_; }
    ProductTileGrid* grid() const { return grid_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void choose();

    std::unique_ptr<ProductTileGrid> grid_;
    framework::Value displayingProductList_;
};

}  // namespace game
