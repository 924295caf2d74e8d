/*
 * Keeps a fixed set of product tiles inside a parent container and reuses them for whatever list
 * is shown. The owner calls show to hand out products and set the spinner or hint, then layout to
 * place the tiles. A tap goes from the tile's TRIGGERED event to the framework's event bus as a
 * purchase command.
 */
#include "game/screens/component/store/ProductTileGrid.h"

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace game {

ProductTileGrid::ProductTileGrid(platform::DisplayObjectContainer& parent) {
    for (auto& tile : tiles_) {
        tile = std::make_shared<ChipOrvelaProductItem>();
        // The listener is stored in the tile itself, so capturing the shared pointer would make
        // the tile keep itself alive. The product is read at the time of the tap, so the listener
        // stays right after show has changed it.
        ChipOrvelaProductItem* raw = tile.get();
        tile->addEventListener(
            platform::Event::TRIGGERED,
            [raw](platform::Event&) {
                if (raw->data()) {
                    if (auto* bus = framework::FrameworkGlobal::context()) {
                        bus->dispatchEventWith(CommandEventNames::STORE_MAKE_PURCHASE, false,
                                               framework::Value(raw->data()));
                    }
                }
            },
            this);
        parent.addChild(tile);
    }
}

void ProductTileGrid::show(const framework::Value& list, platform::DisplayObject* cover) {
    const auto items = list.isList() ? list.asList() : nullptr;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setData(items && items->size() > i ? (*items)[i].as<ProductVO>() : nullptr);
        // Set at once, because the tile's own draw would change its visibility only later.
        tiles_[i]->setVisible(tiles_[i]->data() != nullptr);
    }
    if (!cover) {
        return;
    }
    // A non-empty text wins over the other cases. An empty text is no list either, so it falls
    // through to the spinner.
    if (list.isText() && !list.asText().empty()) {
        JuhuaAndHintManager::showHint(cover, list.asText());
    } else if (!items) {
        JuhuaAndHintManager::showJuhua(cover);
    } else if (items->empty()) {
        JuhuaAndHintManager::showHint(cover,
                                      framework::Localization::getText("STORE.NO_PRODUCT_HINT").value_or(""));
    } else {
        JuhuaAndHintManager::clear(cover);
    }
}

void ProductTileGrid::layout(double left, double top, double width, double height) {
    // A width of 600 and a height of 480 give h = 100 and v = 120, so cells of 200 by 240. Tile 4
    // is in column 1, row 1, at (left + 200, top + 240); if it is 188 by 220, it moves in by a
    // further 6 and 10.
    const double h = std::trunc(width / 6);
    const double v = std::trunc(height / 4);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        ChipOrvelaProductItem& tile = *tiles_[i];
        // A tile gets its size when it is initialized, so it must be validated before it can be
        // centred.
        tile.validate();
        const double cellX = left + static_cast<double>(i % 3) * 2 * h;
        const double cellY = top + static_cast<double>(i / 3) * 2 * v;
        tile.setPosition(cellX + std::trunc((2 * h - tile.width()) / 2),
                         cellY + std::trunc((2 * v - tile.height()) / 2));
    }
}

}  // namespace game
