#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// Places items in a row, a column or tiles. Lists use it virtually: only sizes are needed, not the items, so
// that a list can know where item 9 000 lies while only the visible ones exist.
class Layout {
  public:
    using SizeOf = std::function<Point(int index)>;

    virtual ~Layout() = default;

    // Writes the rectangle of each of `count` items (sizes from `sizeOf`) for a view of the given size and
    // returns the size of the whole content. With justify, items fill the view across the layout's axis.
    virtual Point arrange(int count, const SizeOf& sizeOf, double viewWidth, double viewHeight,
                          std::vector<Rectangle>& out) const = 0;

    double gap() const { return gap_; }
    void setGap(double gap) { gap_ = gap; }
    void setPadding(double all) { paddingTop_ = paddingRight_ = paddingBottom_ = paddingLeft_ = all; }
    void setPadding(double top, double right, double bottom, double left) {
        paddingTop_ = top;
        paddingRight_ = right;
        paddingBottom_ = bottom;
        paddingLeft_ = left;
    }
    double paddingTop() const { return paddingTop_; }
    double paddingRight() const { return paddingRight_; }
    double paddingBottom() const { return paddingBottom_; }
    double paddingLeft() const { return paddingLeft_; }
    bool justify() const { return justify_; }
    void setJustify(bool justify) { justify_ = justify; }

  protected:
    double gap_ = 0;
    double paddingTop_ = 0, paddingRight_ = 0, paddingBottom_ = 0, paddingLeft_ = 0;
    bool justify_ = false;
};

// Items one below the other.
class VerticalLayout : public Layout {
  public:
    Point arrange(int count, const SizeOf& sizeOf, double viewWidth, double viewHeight,
                  std::vector<Rectangle>& out) const override;
};

// Items side by side.
class HorizontalLayout : public Layout {
  public:
    Point arrange(int count, const SizeOf& sizeOf, double viewWidth, double viewHeight,
                  std::vector<Rectangle>& out) const override;
};

// Tiles of one size (the largest item's) in rows that fill the view's width, then wrap.
class TiledRowsLayout : public Layout {
  public:
    Point arrange(int count, const SizeOf& sizeOf, double viewWidth, double viewHeight,
                  std::vector<Rectangle>& out) const override;
    void setHorizontalGap(double gap) { horizontalGap_ = gap; }

  private:
    double horizontalGap_ = -1;  // the gap when negative
};

using LayoutPtr = std::shared_ptr<Layout>;

}  // namespace platform
