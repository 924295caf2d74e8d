#include "game/screens/component/common/PokerTable.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"

namespace game {

PokerTable::PokerTable() {
    platform::Image half(MainAtlas::texture("poker-table"), "poker-table");
    platform::Image label(MainAtlas::texture("poker-table-label"), "poker-table-label");
    const double halfWidth = half.imageWidth();
    tableWidth_ = 2 * halfWidth - framework::layoutScale(OVERLAP);

    addImage(half);
    // Mirrored about its right edge, placed so that it spans from (width − 2) to (2 × width − 2).
    half.setScaleX(-1);
    half.setX(tableWidth_);
    addImage(half);

    label.setPosition((tableWidth_ - label.imageWidth()) / 2, framework::layoutScale(LABEL_Y));
    addImage(label);
}

}  // namespace game
