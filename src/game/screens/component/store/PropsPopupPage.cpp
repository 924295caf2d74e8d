/*
 * Fills its whole area with one PropsList and hands each watched product-list value to that list's
 * bind, which chooses between rows, hint and spinner.
 */
#include "game/screens/component/store/PropsPopupPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/store/PropsList.h"

namespace game {

PropsPopupPage::PropsPopupPage() = default;

PropsPopupPage::~PropsPopupPage() {
    framework::detachOwner(this);
}

void PropsPopupPage::initialize() {
    // The list comes before the watch, because the callback uses list_ without a null check.
    list_ = std::make_shared<PropsList>();
    addChild(list_);
    framework::Model::instance().watchData(
        ModelKeys::STORE_PRODUCT_LIST_PROPS,
        framework::IModel::Watcher(this, [this](const framework::Value& v) { list_->bind(v); }));
}

void PropsPopupPage::draw() {
    list_->setSize(actualWidth(), actualHeight());
}

}  // namespace game
