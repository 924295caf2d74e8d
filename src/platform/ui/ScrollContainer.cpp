/*
 * Measures and places the children of a scroller's content. Adding or removing a child invalidates
 * the layout, and draw() then validates the children, arranges them or takes their bounds, and
 * hands the resulting size to the scroller.
 */
#include "platform/ui/ScrollContainer.h"

#include <algorithm>

namespace platform {

ScrollContainer::ScrollContainer() {
    // Listening on the content also covers children added through content() instead of
    // addContent().
    viewPort().addEventListener(
        Event::ADDED, [this](Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
    viewPort().addEventListener(
        Event::REMOVED, [this](Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
}

DisplayObject* ScrollContainer::addContent(DisplayObjectPtr child) {
    return viewPort().addChild(std::move(child));
}

DisplayObjectPtr ScrollContainer::removeContent(DisplayObject* child, bool dispose) {
    return viewPort().removeChild(child, dispose);
}

void ScrollContainer::setLayout(LayoutPtr layout) {
    layout_ = std::move(layout);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ScrollContainer::draw() {
    Sprite& content = viewPort();
    for (const auto& child : content.children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            // Children must settle their own size first, as the widths and heights read below
            // depend on it.
            c->validate();
        }
    }
    double w = 0, h = 0;
    if (layout_) {
        std::vector<Rectangle> rects;
        const auto& kids = content.children();
        // A size of 0 tells the layout that this axis has not been set. The layout must fill one
        // rectangle per child, since they are read by index.
        Point size = layout_->arrange(
            static_cast<int>(kids.size()),
            [&](int i) {
                return Point{kids[i]->width(), kids[i]->height()};
            },
            needsWidth() ? 0 : explicitWidth(), needsHeight() ? 0 : explicitHeight(), rects);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            kids[i]->setPosition(rects[i].x, rects[i].y);
        }
        w = size.x;
        h = size.y;
    } else {
        for (const auto& child : content.children()) {
            Rectangle b = child->getBounds(&content);
            // The content reaches from 0 to the farthest edge: a child at x 10 with width 50 and
            // one at x 40 with width 80 give 120.
            w = std::max(w, b.right());
            h = std::max(h, b.bottom());
        }
    }
    setSizeInternal(needsWidth() ? w : explicitWidth(), needsHeight() ? h : explicitHeight(), false);
    setContentSize(w, h);
    // Comes last because it clamps the position with the sizes set just above.
    refreshScrollState();
}

}  // namespace platform
