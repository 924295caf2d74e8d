/*
 * Shows one of two content pages inside container, following the tab navigator. The
 * STORE_SUPPORT_ORVELA watcher gives the navigator two or three buttons, and that number decides
 * what tab 1 means. Each TAB_CHANGE leads to onTabChange, which swaps the content if needed and
 * then reports the index on the event bus. Both pages are held by members, so the one out of
 * container stays alive with its state.
 */
#include "game/screens/component/store/StorePopupPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/TabNavigator.h"
#include "game/screens/component/store/ChipsAndOrvelaPopupPage.h"
#include "game/screens/component/store/PropsPopupPage.h"
#include "platform/display/Sprite.h"

namespace game {

using framework::layoutScale;

StorePopupPage::StorePopupPage(double popUpWidth, double popUpHeight)
    : DefaultPopUp(popUpWidth, popUpHeight, CONTENT_TOP) {}

StorePopupPage::~StorePopupPage() {
    framework::detachOwner(this);
}

void StorePopupPage::initialize() {
    DefaultPopUp::initialize();
    const double edge = layoutScale(16);
    container = std::make_shared<platform::Sprite>();
    container->setPosition(edge, HEADER_HEIGHT);
    addChild(container);
    const double contentWidth = POPUP_WIDTH - 2 * edge;
    const double contentHeight = POPUP_HEIGHT - HEADER_HEIGHT - edge;
    chips_ = std::make_shared<ChipsAndOrvelaPopupPage>();
    chips_->setSize(contentWidth, contentHeight);
    props_ = std::make_shared<PropsPopupPage>();
    props_->setSize(contentWidth, contentHeight);
    _tabNav = std::make_shared<TabNavigator>(POPUP_WIDTH);
    addChild(_tabNav);
    _tabNav->addEventListener(
        TabNavigator::TAB_CHANGE,
        [this](platform::Event& e) {
            if (const int* index = e.dataAs<int>()) {
                onTabChange(*index);
            }
        },
        this);
    // onSupportOrvela uses _tabNav without a check, so the navigator must exist before this watch.
    framework::Model::instance().watchData(
        ModelKeys::STORE_SUPPORT_ORVELA, framework::IModel::Watcher(this, &StorePopupPage::onSupportOrvela));
    _tabNav->validate();
    // Centred by the navigator's measured width, hence the validate call just before.
    _tabNav->setPosition(std::trunc((POPUP_WIDTH - _tabNav->width()) / 2), layoutScale(24));
    // The TAB_CHANGE listener is already in place, so the change this jump raises can fill
    // container. An index of -1 means that no tab was asked for, which opens tab 0.
    _tabNav->gotoTab(_tabIndexToGo >= 0 ? _tabIndexToGo : 0);
    _tabIndexToGo = -1;
}

void StorePopupPage::setCurrentTabIndex(int index) {
    // A null _tabNav marks a popup not built yet; a later request replaces an earlier one.
    if (!_tabNav) {
        _tabIndexToGo = index;
        return;
    }
    _tabNav->gotoTab(index);
}

platform::DisplayObject* StorePopupPage::shownContent() const {
    return container && container->numChildren() > 0 ? container->getChildAt(0) : nullptr;
}

void StorePopupPage::onSupportOrvela(const framework::Value& value) {
    if (_tabNav->buttonNum() > 0) {
        return;  // the tabs are made once
    }
    const auto text = [](const char* key) { return framework::Localization::getText(key).value_or(""); };
    if (value.asFlag()) {
        _tabNav->setBtnText({text("STORE.CHIP_STORE"), text("STORE.ORVELA_SOTRE"), text("STORE.PROP_STORE")});
    } else {
        _tabNav->setBtnText({text("STORE.CHIP_STORE"), text("STORE.PROP_STORE")});
    }
}

void StorePopupPage::onTabChange(int index) {
    // With three tabs, 0 and 1 show the grid and 2 the props; with two tabs, 0 shows the grid and
    // 1 the props.
    const bool threeTabs = _tabNav->buttonNum() == 3;
    const bool grid = index == 0 || (index == 1 && threeTabs);
    const bool propsTab = (index == 1 && !threeTabs) || index == 2;
    platform::DisplayObject* shown = shownContent();
    if (grid && shown != chips_.get()) {
        container->removeChildren();
        container->addChild(chips_);
    } else if (propsTab && shown != props_.get()) {
        container->removeChildren();
        container->addChild(props_);
    }
    // Raised even when the content stays: going from tab 0 to 1 of three keeps chips_ in place,
    // yet listeners still need the new index.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(CommandEventNames::STORE_POPUP_TAB_CHANGE, false, index);
    }
}

}  // namespace game
