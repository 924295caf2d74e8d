/*
 * Shows one of two product lists in the tile grid, picked by the header's currency switch. A
 * change of the switch or of either list leads to choose, which stores the current value and
 * invalidates the page; draw then feeds and places the grid below the header.
 */
#include "game/screens/component/store/ChipsAndOrvelaStorePage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/store/ProductTileGrid.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

using framework::layoutScale;

ChipsAndOrvelaStorePage::ChipsAndOrvelaStorePage() : StorePageBase(true) {}

ChipsAndOrvelaStorePage::~ChipsAndOrvelaStorePage() {
    framework::detachOwner(this);
}

void ChipsAndOrvelaStorePage::initialize() {
    StorePageBase::initialize();
    grid_ = std::make_unique<ProductTileGrid>(*this);
    toggleGroup->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { choose(); }, this);
    auto& model = framework::Model::instance();
    const auto watcher = framework::IModel::Watcher(this, [this](const framework::Value&) { choose(); });
    model.watchData(ModelKeys::STORE_PRODUCT_LIST_CHIPS, watcher);
    model.watchData(ModelKeys::STORE_PRODUCT_LIST_ORVELA,
                    framework::IModel::Watcher(this, [this](const framework::Value&) { choose(); }));
}

// Index 0 means chips, and any other index the second list. The value is read afresh from the
// model, so an update of the list not on show leaves the displayed one in place.
void ChipsAndOrvelaStorePage::choose() {
    displayingProductList_ = framework::Model::instance().getData(toggleGroup->selectedIndex() == 0
                                                                      ? ModelKeys::STORE_PRODUCT_LIST_CHIPS
                                                                      : ModelKeys::STORE_PRODUCT_LIST_ORVELA);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ChipsAndOrvelaStorePage::draw() {
    StorePageBase::draw();
    grid_->show(displayingProductList_, this);
    const double top = bodyTop();
    // Leaves a margin of 20 scaled units on each side, hence the 40 off the width.
    grid_->layout(layoutScale(20), top, actualWidth() - layoutScale(40), actualHeight() - top);
}

}  // namespace game
