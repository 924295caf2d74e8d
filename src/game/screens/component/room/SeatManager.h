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
class CardTypeTip;
class RoomScreenContext;
class UserSeat;

// The seat ring: the nine seats of the table, their places on the screen, who sits where and the player's
// own seating state. It turns the ring so that the player's seat comes to the front place, seats and
// unseats players as the server reports them, offers the empty seats with a buy-in, runs the acting seat's
// turn timer and moves the dealer button. Everything is static; reset() drops it all (test harness only).
class SeatManager {
  public:
    static constexpr int SEAT_COUNT = 9;
    static constexpr int FRONT_POSITION = 4;
    static constexpr double TURN_SEAT_DURATION = 0.75;  // seconds
    static constexpr int DEFAULT_COUNTDOWN = 20;        // seconds

    // Builds the ring's layer into the screen at that depth, with the nine seats.
    static void initialize(RoomScreenContext& screen, int childrenIndex);
    static void handleLoginSucc(const LoginSuccData& data);
    static void setDealerPosition(int dealerSeatId, double duration = TURN_SEAT_DURATION);
    // The first empty seat of the table's seat order, or −1.
    static int getEmptySeatId();
    // The first taken seat of the table's seat order (not the player's with `excludeSelf`), or −1.
    static int getNotEmptySeatId(bool excludeSelf = true);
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
    // The notice that the player sits out until the next hand ("ROOM.WAIT_NEXT_ROUND"), and its withdrawal
    // once the player is dealt in.
    static void showWaitNotice();
    static void withdrawWaitNotice();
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

    // The seat ids of a table size in search order; empty for a size without seats.
    static std::vector<int> seatListFor(int maxSeatCount);
    // The places a seat passes when the ring turns the place `ownPlace` to the front, the last one its new
    // place; empty when `ownPlace` is the front place.
    static std::vector<int> turnTrack(int place, int ownPlace);
    // The table's seats: those of its seat list, offered as sit-down buttons while empty.
    static const std::vector<int>& tableSeats();
    // The seat whose turn runs, or −1.
    static int actingSeatId();
    static int dealerSeatId();
    static platform::DisplayObject* dealerButton();
    // The arrow over the own seat, once made.
    static platform::DisplayObject* selfSeatArrow();
    static CardTypeTip* cardTypeTip();
    // The pass-throughs of the shared data.
    static framework::Value userData();
    static framework::Value requestLoginData();
    static bool appDeactivate();

    // The player's own seating state.
    static inline int selfSeatId = -1;
    static inline bool selfInSeat = false;
    static inline bool selfInGame = false;
    static inline double selfBuyInChips = 0;
    static inline int countdown = DEFAULT_COUNTDOWN;
    static inline int roomType = LoginSuccData::ROOM_TYPE_NORMAL;
};

}  // namespace game
