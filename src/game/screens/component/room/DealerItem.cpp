/*
 * Builds one dealer of the carousel, a picture with a name plate under it, both closed to touches
 * so that these are left to the carousel. The constructor makes the parts but leaves them
 * unplaced, so setGridWidth has to follow before the item is shown. After that the carousel drives
 * x, scale, alpha and the plate's enabled state, which picks between two skins and text formats.
 */
#include "game/screens/component/room/DealerItem.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units.
constexpr double kPictureTop = 8;
constexpr double kPlateGap = 4;
constexpr double kPlateWidth = 170;
constexpr double kPlateHeight = 44;
// The stretchable middle of the plate pictures, in their own pixels.
const platform::Rectangle kPlateGrid{16, 16, 128, 12};

std::shared_ptr<platform::Scale9Image> plateSkin(const char* name) {
    return std::make_shared<platform::Scale9Image>(MainAtlas::texture(name), kPlateGrid);
}

}  // namespace

DealerItem::DealerItem(int id, std::string name, platform::TexturePtr texture)
    : id_(id), name_(std::move(name)) {
    setName("DealerItem" + std::to_string(id));
    picture_ = std::make_shared<platform::Image>(std::move(texture), "room-dealer");
    picture_->setTouchable(false);
    addChild(picture_);

    plate_ = std::make_shared<platform::Button>();
    plate_->setTouchable(false);
    plate_->setDefaultSkin(plateSkin("checked"));
    plate_->setDisabledSkin(plateSkin("nochecked"));
    plate_->setLabel(name_);
    const TextFormatManager& formats = TextFormatManager::instance();
    // A name the player may have chosen himself: drawn as plain text.
    plate_->setLabelFactory(&textFieldTextRenderFactory);
    if (auto normal = formats.toTextFormat(formats.roomDealerSelectorItemLabelNormalFmt)) {
        plate_->setDefaultLabelFormat(toPlatformFormat(*normal));
    }
    if (auto other = formats.toTextFormat(formats.roomDealerSelectorItemLabelChoiceFmt)) {
        plate_->setLabelFormat(platform::ButtonState::Disabled, false, toPlatformFormat(*other));
    }
    plate_->setSize(layoutScale(kPlateWidth), layoutScale(kPlateHeight));
    plate_->setVisible(!name_.empty());
    addChild(plate_);
    setLabelEnable(false);
}

DealerItem::~DealerItem() = default;

// With a 200 pixel grid and a 150 pixel picture, the picture starts at x 25 and the pivot lies at
// 100, so the item's x is its centre line. The plate hangs from the picture's bottom edge, so the
// picture is placed first.
void DealerItem::setGridWidth(double gridWidth) {
    picture_->setPosition((gridWidth - picture_->width()) / 2, layoutScale(kPictureTop));
    plate_->setPosition((gridWidth - plate_->width()) / 2,
                        picture_->y() + picture_->height() + layoutScale(kPlateGap));
    setPivotX(gridWidth / 2);
    setPivotY(layoutScale(PIVOT_Y));
    // At scale 1 the item's top meets y 0; at 0.86 it sits 160 * 0.14 = 22.4 design units lower.
    setY(layoutScale(PIVOT_Y));
}

void DealerItem::setLabelEnable(bool enabled) {
    plate_->setEnabled(enabled);
}

bool DealerItem::labelEnabled() const {
    return plate_->isEnabled();
}

}  // namespace game
