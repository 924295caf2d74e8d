#include "game/screens/component/room/UserInfoPopUp.h"

#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"

namespace game {

void UserInfoPopUp::setSeatData(const TableUserData& seatData) {
    seatData_ = seatData;
    refresh();
}

void UserInfoPopUp::initialize() {
    DefaultPopUp::initialize();
    nameLabel_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*nameLabel_,
                                                   TextFormatManager::instance().roomUserInfoLargeTf);
    const platform::Rectangle inner = innerPanelBounds();
    nameLabel_->setPosition(inner.x + framework::layoutScale(24), inner.y + framework::layoutScale(24));
    addChild(nameLabel_);
    refresh();
}

void UserInfoPopUp::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    refresh();
}

void UserInfoPopUp::refresh() {
    if (nameLabel_) {
        nameLabel_->setText(seatData_.name);
    }
}

}  // namespace game
