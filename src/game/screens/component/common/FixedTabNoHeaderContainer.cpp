/*
 * Lays out the same frame and content as the base class, but with no band above the content. Both
 * overrides replace the base versions without calling them, so the stored title never reaches the
 * header object. The constructor and container() are still the base's, which decide between list
 * and scroll container.
 */
#include "game/screens/component/common/FixedTabNoHeaderContainer.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/common/Panel.h"
#include "game/screens/component/common/PoolManager.h"

namespace game {

using framework::layoutScale;

FixedTabNoHeaderContainer::FixedTabNoHeaderContainer(bool useList, bool isScrollerEnabled)
    : FixedTabHeaderContainer(useList, isScrollerEnabled) {}

void FixedTabNoHeaderContainer::initialize() {
    _header = PoolManager::tabHeaderPool().retrive();  // taken like the framed box's, never shown
    _background = Panel::createRectViewportBackground();
    addChild(_background);
    addChild(content());
}

void FixedTabNoHeaderContainer::draw() {
    const double w = explicitWidth(), h = explicitHeight();
    // Laid out only once the owner has given both sides.
    if (isInvalid(INVALIDATION_FLAG_SIZE) && !std::isnan(w) && !std::isnan(h)) {
        _background->setSize(w, h);
        platform::Control& box = container();
        box.setPosition(layoutScale(2), layoutScale(2));
        // The margin is taken off both sides: at scale 1 a 400 × 300 frame leaves 396 × 296 for
        // the content.
        box.setSize(w - layoutScale(4), h - layoutScale(4));
        setSizeInternal(w, h, false);
    }
    container().validate();
}

}  // namespace game
