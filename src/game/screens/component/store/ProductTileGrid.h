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
    // Three columns and two rows from (left, top): with h = width / 6 and v = height / 4, each cut to whole
    // pixels, a cell is 2h by 2v and each tile is centred in its cell.
    void layout(double left, double top, double width, double height);

    const ChipOrvelaProductItemPtr& tile(int i) const { return tiles_.at(static_cast<std::size_t>(i)); }

  private:
    std::array<ChipOrvelaProductItemPtr, TILE_COUNT> tiles_;
};

}  // namespace game
