/*
 * Fills a popup page with the shared grid of product tiles. The model watcher stores the new list
 * value and invalidates the page; the next draw hands that value to the grid, with the page itself
 * as the cover for the spinner or hint, and spreads the grid over the full area.
 */
#include "game/screens/component/store/ChipsAndOrvelaPopupPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/store/ProductTileGrid.h"

namespace game {

ChipsAndOrvelaPopupPage::ChipsAndOrvelaPopupPage() = default;

ChipsAndOrvelaPopupPage::~ChipsAndOrvelaPopupPage() {
    framework::detachOwner(this);
}

void ChipsAndOrvelaPopupPage::initialize() {
    grid_ = std::make_unique<ProductTileGrid>(*this);
    framework::Model::instance().watchData(
        ModelKeys::STORE_POPUP_CHIP_AND_ORVELA_LIST,
        framework::IModel::Watcher(this, [this](const framework::Value& v) {
            displayingProductList_ = v;
            invalidate(INVALIDATION_FLAG_DATA);
        }));
}

void ChipsAndOrvelaPopupPage::draw() {
    grid_->show(displayingProductList_, this);
    grid_->layout(0, 0, actualWidth(), actualHeight());
}

}  // namespace game
