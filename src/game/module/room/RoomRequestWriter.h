#pragma once

#include <string>

#include "game/data/room/OperationRequestData.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/SendGiftsData.h"
#include "platform/net/ByteArray.h"

namespace game {

// Builds every table-server request as a whole packet (head with version 1, body, body length), with no
// I/O. A packet whose body cannot be framed (over 65535 bytes) comes back empty.
class RoomRequestWriter {
  public:
    static platform::ByteArray login(const RequestLoginData& data);
    static platform::ByteArray buyIn(const RequestBuyInData& data);
    static platform::ByteArray operation(const OperationRequestData& data);
    static platform::ByteArray sendMessage(const std::string& message);
    static platform::ByteArray sendEmotion(int emotionId, int emotionType);
    static platform::ByteArray sendGift(const SendGiftsData& data);
    static platform::ByteArray sendChips(const SendChipsData& data);
    static platform::ByteArray sendHd(int sendSeatId, int hddjId, int sendedSeatId);
    static platform::ByteArray addFriend(int sendSeatId, int receiveSeatId);
    // 4128, 4129 and 4131: one int64 amount.
    static platform::ByteArray lotto(int command, double money);
    // Requests with an empty body: leave, stand up, automatic buy-in, show hand, dealer tip, stop lotto.
    static platform::ByteArray headOnly(int command);
};

}  // namespace game
