#include "game/screens/component/room/UserSeat.h"

#include "framework/util/Layout.h"

namespace game {

int UserSeat::SEAT_WIDTH = 0;
int UserSeat::SEAT_HEIGHT = 0;

void UserSeat::init() {
    SEAT_WIDTH = static_cast<int>(framework::layoutScale(108));
    SEAT_HEIGHT = static_cast<int>(framework::layoutScale(164));
}

UserSeat::UserSeat() : handCard_(std::make_shared<HandCard>()), seatData_(std::make_shared<TableUserData>()) {
    handCard_->setVisible(false);
    addChild(handCard_);
}

UserSeat::~UserSeat() = default;

void UserSeat::setSeatData(std::shared_ptr<TableUserData> data) {
    seatData_ = data ? std::move(data) : std::make_shared<TableUserData>();
}

void UserSeat::setSeatChips(double amount) {
    seatData_->seatChips = amount;
}

void UserSeat::fadeSeat() {}

void UserSeat::showStatu(const std::string&) {}

void UserSeat::startTimer() {}

void UserSeat::stopTimer() {}

void UserSeat::showHandCard(const ShowHandCardData& record) {
    handCard_->setHandCard(static_cast<std::uint16_t>(record.card1),
                           static_cast<std::uint16_t>(record.card2));
    handCard_->visibleHandCard();
}

void UserSeat::playWinAnimation() {}

void UserSeat::stopWinAnimation() {}

void UserSeat::refresh() {
    compulsoryShowHandCard_ = false;
    handCard_->refresh();
}

void UserSeat::cleanUp() {
    refresh();
    seatData_ = std::make_shared<TableUserData>();
    isSelf_ = false;
    isStanded_ = true;
    cardType_ = 0;
}

}  // namespace game
