/*
 * Shows a flag's icon, name and description side by side and measures itself to fit them. The icon
 * is borrowed from a per-flag pool in setData() and handed back through dropIcon(), both on new
 * data and on destruction. Data may arrive before or after initialize(), so the texts are filled
 * in at whichever comes second.
 */
#include "game/screens/component/normalHall/roomFlag/RoomFlagItemRenderer.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/TextFormatManager.h"

namespace game {

using framework::layoutScale;

RoomFlagItemRenderer::RoomFlagItemRenderer() {
    setTouchable(false);
}

RoomFlagItemRenderer::~RoomFlagItemRenderer() {
    dropIcon();
}

void RoomFlagItemRenderer::initialize() {
    const TextFormatManager& formats = TextFormatManager::instance();
    name_ = HallText::label(formats.hallRoomFlagTextFormat);
    describe_ = HallText::label(formats.hallRoomFlagDescTextFormat);
    describe_->setWordWrap(true);
    addChild(name_);
    addChild(describe_);
    // setData() found no labels if it ran earlier, so its texts are put in here.
    if (flag_) {
        name_->setText(flag_->text);
        describe_->setText(flag_->describe);
    }
}

void RoomFlagItemRenderer::dropIcon() {
    if (icon_) {
        // The icon leaves its parent before it is recycled, so the pool never hands out an image
        // that still hangs in this row. iconFlag_ records which pool it came from, independently
        // of flag_.
        icon_->removeFromParent();
        if (iconFlag_) {
            PoolManager::getRoomFlag(iconFlag_).recycle(icon_);
        }
        icon_.reset();
        iconFlag_ = 0;
    }
}

void RoomFlagItemRenderer::setData(std::any data) {
    const RoomFlagVO* given = std::any_cast<RoomFlagVO>(&data);
    const std::optional<RoomFlagVO> next = given ? std::optional<RoomFlagVO>(*given) : std::nullopt;
    ListItemRenderer::setData(std::move(data));
    dropIcon();
    flag_ = next;
    if (!flag_) {
        return;
    }
    icon_ = PoolManager::getRoomFlag(flag_->flag).retrive();
    iconFlag_ = flag_->flag;
    if (icon_) {
        icon_->setTouchable(false);
        addChild(icon_);
    }
    if (name_) {
        name_->setText(flag_->text);
        describe_->setText(flag_->describe);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void RoomFlagItemRenderer::draw() {
    if (!flag_ || !icon_) {
        return;
    }
    // The description starts where the name ends, so the name has to be measured first.
    name_->validate();
    const double nameX = layoutScale(ICON_WIDTH);
    const double describeX = nameX + name_->width() + layoutScale(16);
    // At scale 1, a name 100 wide puts the description at 64 + 100 + 16 = 180. A stage of 960 then
    // leaves 960 - 212 = 748. The floor of 32 keeps the width positive on a narrow stage.
    const double maxWidth = std::max(
        layoutScale(32), framework::RuntimeInfo::currentStageWidth() - (describeX + layoutScale(32)));
    describe_->setMaxWidth(maxWidth);
    describe_->validate();
    if (describe_->width() > maxWidth) {
        describe_->setWidth(maxWidth);
        describe_->validate();
    }
    // A description that wraps to more than the icon height makes the row taller; the icon and the
    // name stay centred on it.
    const double height = std::max(layoutScale(ICON_HEIGHT), describe_->height());
    icon_->setPosition((nameX - icon_->width()) / 2, (height - icon_->height()) / 2);
    name_->setPosition(nameX, (height - name_->height()) / 2);
    describe_->setPosition(describeX, (height - describe_->height()) / 2);
    setSizeInternal(describeX + describe_->width() + layoutScale(16), height, false);
}

}  // namespace game
