/*
 * Computes item rectangles from sizes alone, without touching any item. Each arrange asks for
 * every size once, overwrites the caller's vector and returns the content size with padding
 * included. The column and the row keep a running offset, while the tiles first find the largest
 * item and then derive positions from the index.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

Point VerticalLayout::arrange(int count, const SizeOf& sizeOf, double viewWidth, double,
                              std::vector<Rectangle>& out) const {
    out.resize(count);
    double y = paddingTop_, maxW = 0;
    double inner = std::max(0.0, viewWidth - paddingLeft_ - paddingRight_);
    for (int i = 0; i < count; ++i) {
        Point s = sizeOf(i);
        double w = justify_ ? inner : s.x;
        out[i] = {paddingLeft_, y, w, s.y};
        maxW = std::max(maxW, w);
        // The gap goes between items only. Heights 20 and 30 with padding 5 and gap 10 start at 5
        // and 35, and the content is 70 high.
        y += s.y + (i + 1 < count ? gap_ : 0);
    }
    return {paddingLeft_ + maxW + paddingRight_, y + paddingBottom_};
}

Point HorizontalLayout::arrange(int count, const SizeOf& sizeOf, double, double viewHeight,
                                std::vector<Rectangle>& out) const {
    out.resize(count);
    double x = paddingLeft_, maxH = 0;
    double inner = std::max(0.0, viewHeight - paddingTop_ - paddingBottom_);
    for (int i = 0; i < count; ++i) {
        Point s = sizeOf(i);
        double h = justify_ ? inner : s.y;
        out[i] = {x, paddingTop_, s.x, h};
        maxH = std::max(maxH, h);
        x += s.x + (i + 1 < count ? gap_ : 0);
    }
    return {x + paddingRight_, paddingTop_ + maxH + paddingBottom_};
}

Point TiledRowsLayout::arrange(int count, const SizeOf& sizeOf, double viewWidth, double,
                               std::vector<Rectangle>& out) const {
    out.resize(count);
    double tileW = 0, tileH = 0;
    for (int i = 0; i < count; ++i) {
        Point s = sizeOf(i);
        tileW = std::max(tileW, s.x);
        tileH = std::max(tileH, s.y);
    }
    double hGap = horizontalGap_ >= 0 ? horizontalGap_ : gap_;
    double inner = viewWidth - paddingLeft_ - paddingRight_;
    // The last tile of a row needs no gap after it, so one gap is added to the room: (320 + 10) /
    // (100 + 10) gives 3 columns. A tile wider than the view still gets one column.
    int columns = tileW > 0 ? std::max(1, static_cast<int>(std::floor((inner + hGap) / (tileW + hGap)))) : 1;
    for (int i = 0; i < count; ++i) {
        int row = i / columns, col = i % columns;
        out[i] = {paddingLeft_ + col * (tileW + hGap), paddingTop_ + row * (tileH + gap_), tileW, tileH};
    }
    // Rounds up: 7 items in 3 columns take 9 / 3 = 3 rows.
    int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    int usedColumns = std::min(count, columns);
    return {paddingLeft_ + usedColumns * tileW + std::max(0, usedColumns - 1) * hGap + paddingRight_,
            paddingTop_ + rows * tileH + std::max(0, rows - 1) * gap_ + paddingBottom_};
}

}  // namespace platform
