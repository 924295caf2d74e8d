/*
 * Lays a PropsList over a background of the same size below the header of StorePageBase, and feeds
 * it from the watched product list.
 */
#include "game/screens/component/store/PropsStorePage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/store/PropsList.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

PropsStorePage::PropsStorePage() : StorePageBase(false) {}

PropsStorePage::~PropsStorePage() {
    framework::detachOwner(this);
}

void PropsStorePage::initialize() {
    StorePageBase::initialize();
    viewport_ = Panel::createRectViewportBackground();
    viewport_->setTouchable(false);
    // Added before the list so that the rows draw above it.
    addChild(viewport_);
    list_ = std::make_shared<PropsList>();
    addChild(list_);
    framework::Model::instance().watchData(
        ModelKeys::STORE_PRODUCT_LIST_PROPS,
        framework::IModel::Watcher(this, [this](const framework::Value& v) { list_->bind(v); }));
}

void PropsStorePage::draw() {
    StorePageBase::draw();
    const double side = layoutScale(20);
    const double top = bodyTop();
    // The margin is taken from both sides but only from the bottom, as top already clears the
    // header. Sizes never drop below 1: with side at 20, a page 30 wide would otherwise give -10.
    const double w = std::max(1.0, actualWidth() - 2 * side), h = std::max(1.0, actualHeight() - top - side);
    viewport_->setPosition(side, top);
    viewport_->setSize(w, h);
    list_->setPosition(side, top);
    list_->setSize(w, h);
}

}  // namespace game
