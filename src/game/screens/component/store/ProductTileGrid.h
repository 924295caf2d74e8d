#pragma once

#include <array>
#include <functional>

#include "framework/core/Value.h"
#include "game/screens/component/store/ChipOrvelaProductItem.h"

namespace platform {
class DisplayObjectContainer;
}

namespace game {

// The six product tiles that the chips and premium-cash page and the store popup share: made once, fed
// from a product list value, laid out three by two, each raising "STORE_MAKE_PURCHASE" with its product
// when tapped.
class ProductTileGrid {
  public:
    static constexpr int TILE_COUNT = 6;

    // Adds the tiles to `parent`.
    explicit ProductTileGrid(platform::DisplayObjectContainer& parent);

    // Tile i gets element i of an array value, else none; the spinner or hint over `cover` follows the
    // value: a non-empty text as the hint, the spinner while absent, "STORE.NO_PRODUCT_HINT" for an empty
    // array, nothing for a non-empty one.
    void show(const framework::Value& list, platform::DisplayObject* cover);
    // Cells of w / 3 by h / 2 from (left, top), each tile centred in its cell; w and h are cut to whole
    // multiples of 2 × 3 and 2 × 2 pixels as the cells' halves are cut to whole pixels.
    void layout(double left, double top, double width, double height);

    const ChipOrvelaProductItemPtr& tile(int i) const { return tiles_.at(static_cast<std::size_t>(i)); }

  private:
    std::array<ChipOrvelaProductItemPtr, TILE_COUNT> tiles_;
};

}  // namespace game
