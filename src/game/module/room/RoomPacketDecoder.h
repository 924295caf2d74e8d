#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "framework/core/Record.h"
#include "framework/util/ILogger.h"
#include "game/data/room/ChatData.h"
#include "game/data/room/ExpressionData.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/HddjData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationResultData.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/SendGiftsData.h"
#include "game/data/room/ShowHandCardData.h"
#include "game/data/room/TableIdData.h"
#include "game/data/room/TablePublicCard.h"
#include "game/data/room/UserCrashData.h"
#include "game/data/room/UserOutKData.h"
#include "game/data/room/UserRankingData.h"
#include "game/data/room/UserSitDownData.h"
#include "game/data/room/UserStandUpData.h"
#include "game/module/room/RoomMessage.h"
#include "platform/net/ByteArray.h"

namespace game {

// Turns table-server packets (head and body, as the packet reader delivers them) into records, with no I/O.
// One record per message kind lives as long as the decoder and is overwritten in place by each message of
// its kind; what a message carries as a list is a new list each time. A packet whose body is shorter than
// its fields, whose text runs past the end, or that carries a negative count or a seat id outside −1…8
// (9 only as the receiver of chips) is dropped: the result is empty and the reason is logged, never the
// packet's bytes. Fields already overwritten by a dropped packet stay overwritten.
class RoomPacketDecoder {
  public:
    RoomPacketDecoder();
    ~RoomPacketDecoder();
    RoomPacketDecoder(const RoomPacketDecoder&) = delete;
    RoomPacketDecoder& operator=(const RoomPacketDecoder&) = delete;

    // What the packet says, or nothing when it was dropped. Commands the table server does not send, and
    // the ignored ones (8217, 28935), come back with no key.
    std::optional<RoomMessage> decode(platform::ByteArray& packet);

    const std::shared_ptr<LoginSuccData>& loginSuccData() const { return loginSucc_; }
    const std::shared_ptr<TablePublicCard>& publicCard() const { return publicCard_; }
    const std::shared_ptr<GameOverData>& gameOverData() const { return gameOver_; }
    const std::shared_ptr<SendChipsData>& sendChipsData() const { return sendChips_; }

  private:
    // How one command is read: the Model key its record is published under and the reader of its body.
    struct Decoding {
        const char* key;
        std::function<framework::Value(platform::ByteArray&)> read;
    };

    // The table of decodings, one group of commands at a time.
    void add(int command, const char* key, std::function<framework::Value(platform::ByteArray&)> read);
    void addPlayDecodings();
    void addSocialDecodings();
    void addLottoAndReliefDecodings();
    void addKnockoutDecodings();

    framework::Value decodeBody(int command, platform::ByteArray& body, const char*& key);
    void readLoginSucc(platform::ByteArray& body);
    void readGameStart(platform::ByteArray& body);
    void readGameOver(platform::ByteArray& body);
    void readSitDown(platform::ByteArray& body);
    void readGift(platform::ByteArray& body);
    framework::Value readMatchInfo(platform::ByteArray& body);

    std::shared_ptr<LoginSuccData> loginSucc_;
    std::shared_ptr<UserSitDownData> sitDown_;
    std::shared_ptr<UserStandUpData> standUp_;
    std::shared_ptr<GameStartData> gameStart_;
    std::shared_ptr<OperationResultData> operationResult_;
    std::shared_ptr<OperationTurnToData> turnTo_;
    std::shared_ptr<TablePublicCard> publicCard_;
    std::shared_ptr<GameOverData> gameOver_;
    std::shared_ptr<ShowHandCardData> showHandCard_;
    std::shared_ptr<ChatData> chat_;
    std::shared_ptr<ExpressionData> expression_;
    std::shared_ptr<UserCrashData> userCrash_;
    std::shared_ptr<SendGiftsData> sendGifts_;
    std::shared_ptr<SendChipsData> sendChips_;
    std::shared_ptr<HddjData> hddj_;
    std::shared_ptr<framework::Record> addFriend_;
    std::shared_ptr<framework::Record> lottoBuy_;
    std::shared_ptr<TableIdData> tableId_;
    std::shared_ptr<UserRankingData> userRanking_;
    std::shared_ptr<UserOutKData> userOut_;
    std::unordered_map<int, Decoding> decodings_;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
