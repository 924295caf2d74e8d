/*
 * Builds a framed box: a background, then a list or a scroll container, then a title band on top.
 * The constructor makes just one of the two content kinds, and container() and content() hand out
 * that one to owners and to the layout. setTitle() stores the text and marks it invalid; draw()
 * later passes it to the band and places the parts from the owner's explicit size.
 */
#include "game/screens/component/common/FixedTabHeaderContainer.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/common/Panel.h"
#include "game/screens/component/common/PoolManager.h"

namespace game {

using framework::layoutScale;

FixedTabHeaderContainer::FixedTabHeaderContainer(bool useList, bool isScrollerEnabled) {
    if (useList) {
        _list = std::make_shared<platform::List>();
        _list->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    } else {
        _content = std::make_shared<platform::ScrollContainer>();
        _content->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        _content->setVerticalScrollPolicy(isScrollerEnabled ? platform::ScrollPolicy::Auto
                                                            : platform::ScrollPolicy::Off);
    }
}

void FixedTabHeaderContainer::setTitle(const std::string& title) {
    if (title != _title) {
        _title = title;
        invalidate(INVALIDATION_FLAG_TITLE);
    }
}

// The constructor fills exactly one of the two pointers, so the list is there whenever the scroll
// container is not.
platform::Scroller& FixedTabHeaderContainer::container() const {
    if (_content) {
        return *_content;
    }
    return *_list;
}

platform::DisplayObjectPtr FixedTabHeaderContainer::content() const {
    if (_content) {
        return _content;
    }
    return _list;
}

void FixedTabHeaderContainer::initialize() {
    // The band stays with the container for its whole life; the pool only makes it.
    _header = PoolManager::tabHeaderPool().retrive();
    _background = Panel::createRectViewportBackground();
    addChild(_background);
    addChild(content());
    addChild(_header);
}

void FixedTabHeaderContainer::draw() {
    // The title goes in before either validate() call below, so the band is laid out with the new
    // text.
    if (isInvalid(INVALIDATION_FLAG_TITLE)) {
        _header->setData(_title);
    }
    const double w = explicitWidth(), h = explicitHeight();
    // Laid out only once the owner has given both sides.
    if (isInvalid(INVALIDATION_FLAG_SIZE) && !std::isnan(w) && !std::isnan(h)) {
        _background->setSize(w, h);
        _header->setWidth(w - layoutScale(4));
        _header->setPosition(layoutScale(2), layoutScale(2));
        _header->validate();
        platform::Control& box = container();
        box.setPosition(layoutScale(2), _header->y() + _header->actualHeight());
        // At scale 1 a 400 × 300 box gives content 396 × 260; under a 36-unit band it runs from y
        // 38 to 298, leaving a 2-unit margin.
        box.setSize(w - layoutScale(4), h - layoutScale(4) - layoutScale(36));
        setSizeInternal(w, h, false);
    } else {
        _header->validate();
    }
    container().validate();
}

}  // namespace game
