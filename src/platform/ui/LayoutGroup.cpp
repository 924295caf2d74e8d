/*
 * Positions its children through an optional layout and sizes itself around them, with an optional
 * background stretched behind. Listeners set up in the constructor watch for children coming,
 * going and resizing, and each such event only invalidates the layout. The work happens in draw,
 * in a fixed order: validate the items, arrange them, settle the group's size, then fit the
 * background to it.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace platform {

LayoutGroup::LayoutGroup() {
    addEventListener(
        Event::ADDED,
        [this](Event& e) {
            auto* child = dynamic_cast<DisplayObject*>(e.target());
            // Only direct children count; an event whose target sits elsewhere in the tree is
            // ignored.
            if (child == nullptr || child->parent() != this) {
                return;
            }
            child->addEventListener(
                Control::RESIZE, [this](Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
            invalidate(INVALIDATION_FLAG_LAYOUT);
        },
        this);
    addEventListener(
        Event::REMOVED,
        [this](Event& e) {
            auto* child = dynamic_cast<DisplayObject*>(e.target());
            if (child == nullptr || child->parent() != this) {
                return;
            }
            // Undoes the resize listener added above, which captures this group and must not stay
            // on a child that has left.
            child->removeEventListenersOf(this);
            invalidate(INVALIDATION_FLAG_LAYOUT);
        },
        this);
}

// Call this again after changing the gap or padding of a layout in use: the layout's own setters
// write their fields and notify nobody.
void LayoutGroup::setLayout(LayoutPtr layout) {
    layout_ = std::move(layout);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::setBackgroundSkin(DisplayObjectPtr skin) {
    if (background_) {
        removeChild(background_.get());
    }
    background_ = std::move(skin);
    if (background_) {
        // Index 0 puts the skin behind the other children.
        addChildAt(background_, 0);
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void LayoutGroup::draw() {
    std::vector<DisplayObject*> items;
    for (const auto& child : children()) {
        if (isLaidOut(child.get())) {
            if (auto* c = dynamic_cast<Control*>(child.get())) {
                // Brings the control's size up to date before the width and height are read below.
                c->validate();
            }
            items.push_back(child.get());
        }
    }
    double w = 0, h = 0;
    if (layout_) {
        auto sizeOf = [&](int i) { return Point{items[i]->width(), items[i]->height()}; };
        double viewW = explicitWidth(), viewH = explicitHeight();
        if (needsWidth()) {
            // Room for every item side by side: tiles then make one row, and justified columns take the
            // widest item's width.
            viewW = layout_->paddingLeft() + layout_->paddingRight();
            double widest = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                viewW += items[i]->width() + (i > 0 ? layout_->gap() : 0);
                widest = std::max(widest, items[i]->width());
            }
            // A column needs only its widest item: widths 50 and 80 with padding 5 give 5 + 80 + 5
            // = 90, not the sum.
            if (dynamic_cast<VerticalLayout*>(layout_.get()) != nullptr) {
                viewW = layout_->paddingLeft() + widest + layout_->paddingRight();
            }
        }
        if (needsHeight()) {
            double tallest = 0;
            for (DisplayObject* item : items) {
                tallest = std::max(tallest, item->height());
            }
            viewH = layout_->paddingTop() + tallest + layout_->paddingBottom();
        }
        std::vector<Rectangle> rects;
        Point size = layout_->arrange(static_cast<int>(items.size()), sizeOf, viewW, viewH, rects);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->setPosition(rects[i].x, rects[i].y);
            // Without justify the items keep their own size and only move, even inside a larger
            // tile.
            if (layout_->justify()) {
                items[i]->setWidth(rects[i].width);
                items[i]->setHeight(rects[i].height);
            }
        }
        w = size.x;
        h = size.y;
    } else {
        for (DisplayObject* item : items) {
            // With no layout, items stay where they were put and the group reaches from its origin
            // to the farthest edges: an item at x = 30 and 50 wide makes it at least 80 wide.
            // Parts left of or above the origin add nothing.
            Rectangle b = item->getBounds(this);
            w = std::max(w, b.right());
            h = std::max(h, b.bottom());
        }
    }
    setSizeInternal(needsWidth() ? w : explicitWidth(), needsHeight() ? h : explicitHeight(), false);
    // Done after the group's size is set, because the actual width and height are read here.
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
}

}  // namespace platform
