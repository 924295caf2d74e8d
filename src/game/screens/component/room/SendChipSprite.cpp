#include "game/screens/component/room/SendChipSprite.h"

#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {
namespace {

constexpr const char* kPlate = "room-bet-chip-bg";

}  // namespace

SendChipSprite::SendChipSprite(double chips)
    : chips_(chips),
      plate_(std::make_shared<platform::Image>(MainAtlas::texture(kPlate), kPlate)),
      label_(std::make_shared<platform::Label>()),
      stack_(std::make_shared<platform::QuadBatch>()) {
    setTouchable(false);
    if (!BetInZone::yellowChipBitmapFontTextFormat) {
        BetInZone::init();
    }
    const double plateWidth = plate_->width();
    addChild(plate_);

    TextFormatManager::instance().tryUseBitmapFont(*label_, BetInZone::yellowChipBitmapFontTextFormat);
    label_->setTouchable(false);
    label_->setText(framework::Localization::getText("COMMON.CURRENCY_LABEL").value_or("") +
                    Formatter::formatBigNumber(chips));
    addChild(label_);

    // Most significant chip at the bottom, each next one a chip's thickness higher.
    const ChipInfoV infos = ChipManager::takeOutChipInfos(chips);
    if (infos) {
        const double thick = framework::layoutScale(ChipManager::CHIP_THICK);
        for (std::size_t k = 0; k < infos->size(); ++k) {
            const ChipInfoPtr& info = (*infos)[k];
            platform::Image* chip = info ? ChipManager::getChip(info->number) : nullptr;
            if (!chip) {
                continue;
            }
            chip->setPosition(0, -static_cast<double>(k) * thick);
            chip->setAlpha(1);
            stack_->addImage(*chip);
        }
    }
    ChipManager::recycleChipInfoV(infos);
    stack_->setTouchable(false);
    stack_->setPosition(plateWidth / 2, -framework::layoutScale(STACK_ABOVE_PLATE));
    addChild(stack_);

    setPivotX(plateWidth / 2);
    setSizeInternal(plateWidth, plate_->height(), false);
    flatten();
}

SendChipSprite::~SendChipSprite() = default;

void SendChipSprite::initialize() {
    invalidate(INVALIDATION_FLAG_ALL);
}

void SendChipSprite::draw() {
    // As on the table's amount plates: a long amount is set smaller to stay on the plate.
    label_->fitWidth(plate_->width() - framework::layoutScale(BetInZone::PLATE_MARGIN));
    label_->setPosition(std::round((plate_->width() - label_->width()) / 2),
                        std::round((plate_->height() - label_->height()) / 2));
    setSizeInternal(plate_->width(), plate_->height(), false);
}

}  // namespace game
