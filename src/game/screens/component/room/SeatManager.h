#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "game/data/room/ChatData.h"
#include "game/data/room/ExpressionData.h"
#include "game/data/room/HddjData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/SendGiftsData.h"
#include "game/data/room/UserSitDownData.h"
#include "game/screens/component/room/ShowHandCardAnimationData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"

namespace game {

class BuyInPopUp;
class GameRoomScreen;
class UserSeat;

// The seat ring: the nine seats of the table, their places on the screen, who sits where and the player's
// own seating state. Everything is static; reset() drops it all (test harness only).
class SeatManager {
  public:
    static constexpr int SEAT_COUNT = 9;
    static constexpr int FRONT_POSITION = 4;
    static constexpr double TURN_SEAT_DURATION = 0.75;  // seconds
    static constexpr int DEFAULT_COUNTDOWN = 20;        // seconds

    // Builds the ring's layer into the screen at that depth, with the nine seats.
    static void initialize(GameRoomScreen& screen, int childrenIndex);
    static void handleLoginSucc(const LoginSuccData& data);
    static void setDealerPosition(int dealerSeatId, double duration = TURN_SEAT_DURATION);
    // The first empty seat of the table's seat order, or −1.
    static int getEmptySeatId();
    static void playNowSitDown();
    static void hideAllSitDownButton();
    static void showAllSitDownButton();
    static void setUserSitDown(const UserSitDownData& data);
    static void setUserStandUp(int seatId);
    static void startSeatTimer(int seatId);
    static void stopSeatTimer();
    // The seat view of a seat id; null for an id outside 0..8 or before initialize.
    static UserSeat* getUserSeat(int seatId);
    // The player's seat; null while standing.
    static UserSeat* getSelfSeat();
    static void fadeAllHandCard();
    static void turnToFrontView();
    static void setCurrentCardType(const std::string& text);
    static void delaySetCardType(const std::string& text);
    static void hideCardType();
    static void expChangeAnimation(int exp);
    static void startHddj(const HddjData& data);
    static void playExpression(const ExpressionData& data);
    static void sendGift(const SendGiftsData& data);
    static void startAddFriend(const framework::Value& data);
    static void startSendChip(const SendChipsData& data);
    static void chatBubble(const ChatData& data);
    // The end of a hand.
    static void refresh();
    // Leaving the table: every seat empty, the own state cleared.
    static void cleanUp();
    static void reset();

    // Geometry in pixels: seat corners and bet plates by ring place, pots by index, deal spots by ring
    // place with the deck at index 9, and the shown pairs' flights by ring place.
    static const std::vector<platform::Point>& seatPositionV();
    static const std::vector<platform::Point>& chipPositionV();
    static const std::vector<platform::Point>& potPositionV();
    static const std::vector<platform::Point>& dealCardPositionV();
    static const std::vector<ShowHandCardAnimationData>& showHandCardAnimationDataV();
    // The nine seats by seat id.
    static const std::vector<std::shared_ptr<UserSeat>>& userSeatV();
    // The seats currently taken.
    static std::vector<UserSeat*>& sitDownSeatV();
    static BuyInPopUp* buyInPopUp();
    static platform::Sprite* layer();

    // The player's own seating state.
    static inline int selfSeatId = -1;
    static inline bool selfInSeat = false;
    static inline bool selfInGame = false;
    static inline double selfBuyInChips = 0;
    static inline int countdown = DEFAULT_COUNTDOWN;
    static inline int roomType = 0;
};

}  // namespace game
