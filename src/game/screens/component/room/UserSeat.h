#pragma once

#include <memory>
#include <string>

#include "game/data/room/ShowHandCardData.h"
#include "game/data/room/TableUserData.h"
#include "game/screens/component/room/HandCard.h"
#include "platform/display/Sprite.h"

namespace game {

// One of the nine seats of the table: the player's photo, name or status line, chips, turn timer, hole
// cards and win frame. Run init() before the first seat is made.
class UserSeat : public platform::Sprite {
  public:
    // Whole pixels after init: 108 × 164 design units.
    static int SEAT_WIDTH;
    static int SEAT_HEIGHT;
    static void init();

    UserSeat();
    ~UserSeat() override;

    int seatId() const { return seatId_; }
    void setSeatId(int value) { seatId_ = value; }
    // The seat's current ring place.
    int positionId() const { return positionId_; }
    void setPositionId(int value) { positionId_ = value; }
    bool isSelf() const { return isSelf_; }
    void setIsSelf(bool value) { isSelf_ = value; }
    bool isStanded() const { return isStanded_; }
    void setIsStanded(bool value) { isStanded_ = value; }
    bool compulsoryShowHandCard() const { return compulsoryShowHandCard_; }
    void setCompulsoryShowHandCard(bool value) { compulsoryShowHandCard_ = value; }
    // The server's hand category of the seat's last pot win.
    int cardType() const { return cardType_; }
    void setCardType(int value) { cardType_ = value; }
    const std::shared_ptr<HandCard>& handCard() const { return handCard_; }
    // The seat's player; an empty record (uid −1) while nobody sits.
    const std::shared_ptr<TableUserData>& seatData() const { return seatData_; }
    void setSeatData(std::shared_ptr<TableUserData> data);

    void setSeatChips(double amount);
    void fadeSeat();
    void showStatu(const std::string& text);
    void startTimer();
    void stopTimer();
    void showHandCard(const ShowHandCardData& record);
    void playWinAnimation();
    void stopWinAnimation();
    // The end of a hand.
    void refresh();
    // An empty seat again.
    void cleanUp();

  private:
    int seatId_ = -1;
    int positionId_ = -1;
    bool isSelf_ = false;
    bool isStanded_ = true;
    bool compulsoryShowHandCard_ = false;
    int cardType_ = 0;
    std::shared_ptr<HandCard> handCard_;
    std::shared_ptr<TableUserData> seatData_;
};

}  // namespace game
