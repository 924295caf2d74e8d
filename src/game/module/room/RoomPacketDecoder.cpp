/*
 * Translates packets from the table server into values the rest of the game can consume, each
 * paired with the key it is published under. The constructor fills a lookup table from command
 * number to key and reader; decode checks the head, finds the entry and runs its reader, and an
 * exception thrown on the way becomes a logged drop. Readers consume the body strictly in wire
 * order, so the order of their statements is the packet format. Some messages share a record: both
 * login replies, the three community-card messages, and chips given to a seat or to the dealer.
 */
#include "game/module/room/RoomPacketDecoder.h"

#include <stdexcept>
#include <string>

#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/ServerCommand.h"

namespace game {
namespace {

using framework::CommonFunction;
using framework::Value;
using platform::ByteArray;

// A field that cannot be what it claims to be; the packet is dropped.
class MalformedPacket : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Besides passing readSeat as a legal value, −1 in a login reply means that no seat is to act,
// which decides whether the bet limits follow.
constexpr int kNoSeat = -1;
// Seats run from 0 to 8, so the nine-entry loops and arrays below can be indexed by a seat that
// readSeat let through, once −1 is excluded.
constexpr int kLastSeat = 8;
// One past the last real seat; a reader has to pass it as the upper limit before readSeat accepts
// it.
constexpr int kDealerSeat = 9;

// Takes one signed byte and throws when it lies outside −1 to last. A byte of 0xFF reads as −1 and
// passes; 9 throws with the default limit but passes when last is kDealerSeat. Later code indexes
// arrays by seat and relies on this check.
int readSeat(ByteArray& body, int last = kLastSeat) {
    const int seat = body.readInt8();
    if (seat < kNoSeat || seat > last) {
        throw MalformedPacket("seat id " + std::to_string(seat) + " out of range");
    }
    return seat;
}

// Takes one signed byte, so a count is at most 127 and a byte of 0x80 or above shows up as
// negative. Throwing here keeps a negative number out of the loops and out of the records' count
// fields; zero is valid and means that no entries follow.
int readCount(ByteArray& body) {
    const int count = body.readInt8();
    if (count < 0) {
        throw MalformedPacket("negative count " + std::to_string(count));
    }
    return count;
}

// Amounts travel as 64-bit integers but are kept as double, which holds whole numbers exactly up
// to 2^53 (9007199254740992).
double readInt64(ByteArray& body) {
    return CommonFunction::readInt64(body);
}

std::string readText(ByteArray& body) {
    return CommonFunction::readString(body);
}

// A refusal: its code.
Value readCode(ByteArray& body) {
    // Read unsigned, so a code above 32767 stays positive.
    return Value(body.readUInt16());
}

// A message whose arrival is all it says.
Value flag(ByteArray&) {
    // Leaves the body unread. That is allowed because decode compares the packet's length with its
    // head but does not ask a reader to consume everything.
    return Value(true);
}

}  // namespace

// The records are created once, so the accessors return usable pointers even before the first
// packet. The readers registered below capture this and write into these records, which is why the
// class cannot be copied: a copy's readers would still fill the original's records.
RoomPacketDecoder::RoomPacketDecoder()
    : loginSucc_(std::make_shared<LoginSuccData>()),
      sitDown_(std::make_shared<UserSitDownData>()),
      standUp_(std::make_shared<UserStandUpData>()),
      gameStart_(std::make_shared<GameStartData>()),
      operationResult_(std::make_shared<OperationResultData>()),
      turnTo_(std::make_shared<OperationTurnToData>()),
      publicCard_(std::make_shared<TablePublicCard>()),
      gameOver_(std::make_shared<GameOverData>()),
      showHandCard_(std::make_shared<ShowHandCardData>()),
      chat_(std::make_shared<ChatData>()),
      expression_(std::make_shared<ExpressionData>()),
      userCrash_(std::make_shared<UserCrashData>()),
      sendGifts_(std::make_shared<SendGiftsData>()),
      sendChips_(std::make_shared<SendChipsData>()),
      hddj_(std::make_shared<HddjData>()),
      addFriend_(std::make_shared<framework::Record>()),
      lottoBuy_(std::make_shared<framework::Record>()),
      tableId_(std::make_shared<TableIdData>()),
      userRanking_(std::make_shared<UserRankingData>()),
      userOut_(std::make_shared<UserOutKData>()),
      logger_(framework::Logger::getLogger<RoomPacketDecoder>()) {
    addPlayDecodings();
    addSocialDecodings();
    addLottoAndReliefDecodings();
    addKnockoutDecodings();
}

RoomPacketDecoder::~RoomPacketDecoder() = default;

// Has three outcomes: nothing for a dropped packet, a message with a key and value for a known
// command, and a message holding just the command number for one without an entry in the table.
std::optional<RoomMessage> RoomPacketDecoder::decode(ByteArray& packet) {
    // Must come first, since the lines below index bytes 2 to 7 directly.
    if (packet.length() < CommonFunction::PKG_HEAD_LEN) {
        logger_->error("dropped a packet shorter than its head");
        return std::nullopt;
    }
    // Command and body length are big-endian 16-bit fields. Length bytes 0x01 and 0x2C give (1 <<
    // 8) | 44 = 300.
    const int command = (packet[2] << 8) | packet[3];
    const std::size_t bodyLength = static_cast<std::size_t>((packet[6] << 8) | packet[7]);
    // Demands an exact match, so both a truncated packet and one with extra bytes behind it are
    // refused before a reader touches any record.
    if (packet.length() != CommonFunction::PKG_HEAD_LEN + bodyLength) {
        logger_->error("dropped packet", command, "whose length disagrees with its head");
        return std::nullopt;
    }
    // Readers start at the current position, so it has to be placed just behind the head.
    packet.setPosition(CommonFunction::PKG_HEAD_LEN);
    RoomMessage message;
    message.command = command;
    // Catching the common base class covers MalformedPacket from the range checks as well as other
    // standard exceptions raised while reading, so one bad packet does not unwind into the caller.
    try {
        message.value = decodeBody(command, packet, message.key);
    } catch (const std::exception& failure) {
        logger_->error("dropped packet", command, "-", failure.what());
        return std::nullopt;
    }
    return message;
}

// Looks up the command and runs its reader. For a command without an entry, key keeps the value
// the caller gave it and the body is not read.
Value RoomPacketDecoder::decodeBody(int command, ByteArray& body, const char*& key) {
    const auto decoding = decodings_.find(command);
    if (decoding == decodings_.end()) {
        // Dealer-tip refusal, server switch and stop carry nothing to read; 8217, 28935 and unknown
        // commands are ignored.
        return {};
    }
    // Set before the reader runs; if the reader throws, decode discards the whole message, so a
    // key without its value never gets out.
    key = decoding->second.key;
    return decoding->second.read(body);
}

// Keeps the key as a bare pointer, so the text must outlive the decoder. Since emplace does not
// replace an existing entry, a second registration of the same command would be ignored and the
// first would stay in force.
void RoomPacketDecoder::add(int command, const char* key, std::function<Value(ByteArray&)> read) {
    decodings_.emplace(command, Decoding{key, std::move(read)});
}

// The play itself: login, seats, the hand's steps, community cards, pots, result and shown hands.
void RoomPacketDecoder::addPlayDecodings() {
    using SC = ServerCommand;
    // Registered twice below: a login and a relogin have the same body and refresh the same record
    // under the same key, so consumers need not tell them apart.
    const auto loginSucc = [this](ByteArray& body) {
        readLoginSucc(body);
        return Value(loginSucc_);
    };
    add(SC::SVR_CMD_LOGIN_SUCC, ModelKeys::ROOM_LOGIN_SUCC_DATA, loginSucc);
    add(SC::SVR_CMD_RELOGIN_SUCC, ModelKeys::ROOM_LOGIN_SUCC_DATA, loginSucc);
    add(SC::SVR_CMD_LOGIN_FAIL, ModelKeys::ROOM_LOGIN_FAIL_DATA, readCode);
    add(SC::SVR_CMD_SITEDOWN_FAIL, ModelKeys::ROOM_SIT_FAIL_DATA, readCode);
    add(SC::SVR_BCCMD_SITDOWN, ModelKeys::ROOM_USER_SIT_DOWN_DATA, [this](ByteArray& body) {
        readSitDown(body);
        return Value(sitDown_);
    });
    add(SC::SVR_BCCMD_STAND, ModelKeys::ROOM_USER_STAND_UP_DATA, [this](ByteArray& body) {
        standUp_->seatId = readSeat(body);
        standUp_->userChips = readInt64(body);
        return Value(standUp_);
    });
    add(SC::SVR_BCCMD_GAME_START, ModelKeys::ROOM_GAME_START_DATA, [this](ByteArray& body) {
        readGameStart(body);
        return Value(gameStart_);
    });
    add(SC::SVR_BCCMD_BET_SUCC, ModelKeys::ROOM_OPERATION_RESULT, [this](ByteArray& body) {
        operationResult_->seatId = readSeat(body);
        operationResult_->operationType = body.readInt8();
        operationResult_->betInChips = readInt64(body);
        return Value(operationResult_);
    });
    // Flop, turn and river fill one record under three different keys. The flop writes cards 1 to
    // 3, the turn card 4 and the river card 5, and each leaves the other fields as they were, so
    // the key tells which cards are new.
    add(SC::SVR_BCCMD_CARD_FLOP, ModelKeys::ROOM_TABLE_PUBLIC_CARD_FLOP, [this](ByteArray& body) {
        publicCard_->card1 = body.readInt16();
        publicCard_->card2 = body.readInt16();
        publicCard_->card3 = body.readInt16();
        return Value(publicCard_);
    });
    add(SC::SVR_BCCMD_CARD_TRUN, ModelKeys::ROOM_TABLE_PUBLIC_CARD_TURN, [this](ByteArray& body) {
        publicCard_->card4 = body.readInt16();
        return Value(publicCard_);
    });
    add(SC::SVR_BCCMD_CARD_RIVER, ModelKeys::ROOM_TABLE_PUBLIC_CARD_RIVER, [this](ByteArray& body) {
        publicCard_->card5 = body.readInt16();
        return Value(publicCard_);
    });
    add(SC::SVR_BCCMD_BET_TURN_TO, ModelKeys::ROOM_OPERATION_TURN_TO, [this](ByteArray& body) {
        turnTo_->seatId = readSeat(body);
        turnTo_->callChips = readInt64(body);
        turnTo_->minRaiseChips = readInt64(body);
        turnTo_->maxRaiseChips = readInt64(body);
        return Value(turnTo_);
    });
    // Publishes a plain list instead of a long-lived record; a count of zero gives an empty list.
    add(SC::SVR_BCCMD_CHIPSPOTS, ModelKeys::ROOM_POTS_INFO_DATA, [](ByteArray& body) {
        const int count = readCount(body);
        framework::List pots;
        for (int i = 0; i < count; ++i) {
            pots.emplace_back(readInt64(body));
        }
        return Value(std::move(pots));
    });
    add(SC::SVR_BCCMD_GAME_OVER, ModelKeys::ROOM_GAME_OVER_DATA, [this](ByteArray& body) {
        readGameOver(body);
        return Value(gameOver_);
    });
    add(SC::SVR_BCCMD_SHOW_HAND_CARD, ModelKeys::ROOM_SHOW_HAND_CARD, [this](ByteArray& body) {
        showHandCard_->seatId = readSeat(body);
        showHandCard_->card1 = body.readUInt16();
        showHandCard_->card2 = body.readUInt16();
        return Value(showHandCard_);
    });
    add(SC::SVR_BCCMD_ALLIN, ModelKeys::ROOM_ALL_IN_DATA, flag);
}

// Around the play: chat, expressions, gifts, chips between seats and to the dealer, props, friends.
void RoomPacketDecoder::addSocialDecodings() {
    using SC = ServerCommand;
    add(SC::SVR_BCCMD_CHATMSG, ModelKeys::ROOM_CHAT_DATA, [this](ByteArray& body) {
        chat_->seatId = readSeat(body);
        chat_->name = readText(body);
        chat_->message = readText(body);
        return Value(chat_);
    });
    // The type comes before the id, the same order in which RoomRequestWriter::sendEmotion writes
    // them.
    add(SC::SVR_BCCMD_EMOTION, ModelKeys::ROOM_EXPRESSION_DATA, [this](ByteArray& body) {
        expression_->seatId = readSeat(body);
        expression_->expressionType = body.readInt32();
        expression_->expressionId = body.readInt32();
        expression_->minusMoney = readInt64(body);
        expression_->totalMoney = readInt64(body);
        return Value(expression_);
    });
    add(SC::SVR_BCCMD_SEND_GIFT, ModelKeys::ROOM_SEND_GIFT_DATA, [this](ByteArray& body) {
        readGift(body);
        return Value(sendGifts_);
    });
    // Only the receiver may be seat 9; the sender is held to the ordinary range, so a packet
    // naming the dealer as giver is dropped.
    add(SC::SVR_BCCMD_SEND_CHIPS, ModelKeys::ROOM_SEND_CHIPS_DATA, [this](ByteArray& body) {
        sendChips_->senderSeatId = readSeat(body);
        sendChips_->sendChips = readInt64(body);
        sendChips_->recieverSeatId = readSeat(body, kDealerSeat);
        return Value(sendChips_);
    });
    add(SC::SVR_BCCMD_SEND_HD, ModelKeys::ROOM_HDDJ_DATA, [this](ByteArray& body) {
        hddj_->sendSeatId = readSeat(body);
        hddj_->hddjId = body.readInt32();
        hddj_->receiveSeatId = readSeat(body);
        hddj_->uid = body.readInt32();
        return Value(hddj_);
    });
    add(SC::SVR_CMD_SEND_CHIPS_FAIL, ModelKeys::ROOM_SEND_CHIPS_FAIL, readCode);
    // The two seats are read in separate statements because each read advances the body. Placed as
    // arguments of a single call, they could be evaluated in either order and swap sender and
    // receiver.
    add(SC::SVR_BCCMD_ADD_FRIEND, ModelKeys::ROOM_ADD_FRIEND_DATA, [this](ByteArray& body) {
        addFriend_->set("sendSeatId", readSeat(body));
        addFriend_->set("receiveSeatId", readSeat(body));
        return Value(addFriend_);
    });
    // A dealer tip publishes the same record as chips given between seats.
    add(SC::SVR_CMD_SEND_DEALER_CHIP_SUCC, ModelKeys::ROOM_SEND_CHIPS_DATA, [this](ByteArray& body) {
        sendChips_->senderSeatId = readSeat(body);
        // Read only to move past a 64-bit field that is not used; without this line the amount
        // below would be taken from the wrong bytes.
        readInt64(body);
        sendChips_->sendChips = readInt64(body);
        sendChips_->recieverSeatId = readSeat(body, kDealerSeat);
        return Value(sendChips_);
    });
}

// The super-lotto side bet and bankruptcy relief.
void RoomPacketDecoder::addLottoAndReliefDecodings() {
    using SC = ServerCommand;
    add(SC::SVR_BCCMD_BUY_LOTTO_SUCCEED, ModelKeys::LOTTO_BUY_SUCCEED, [this](ByteArray& body) {
        lottoBuy_->set("seatId", readSeat(body));
        lottoBuy_->set("uid", body.readInt32());
        lottoBuy_->set("money", readInt64(body));
        return Value(lottoBuy_);
    });
    add(SC::SVR_BCCMD_BUY_LOTTO_FAIL, ModelKeys::LOTTO_BUY_FAIL, readCode);
    add(SC::SVR_CMD_USER_CRASH, ModelKeys::ROOM_USER_CRASH_DATA, [this](ByteArray& body) {
        userCrash_->times = body.readInt8();
        userCrash_->subsidizeChips = readInt64(body);
        return Value(userCrash_);
    });
}

// Knockout matches: start and end, the player's table, standing and elimination, blinds, match information.
void RoomPacketDecoder::addKnockoutDecodings() {
    using SC = ServerCommand;
    // The 64-bit value is read and discarded, and true is published. Unlike flag, this still drops
    // a packet whose body is too short to hold it.
    add(SC::SVR_BCCMD_MATCH_START_K, ModelKeys::ROOM_IS_MATCH_START_K, [](ByteArray& body) {
        readInt64(body);
        return Value(true);
    });
    add(SC::SVR_BCCMD_MATCH_END_K, ModelKeys::ROOM_IS_MATCH_END_K, flag);
    add(SC::SVR_BCCMD_TABLE_ID, ModelKeys::ROOM_TABLE_ID_K, [this](ByteArray& body) {
        tableId_->tableId = body.readInt32();
        tableId_->startTime = readInt64(body);
        tableId_->duration = body.readInt32();
        return Value(tableId_);
    });
    add(SC::SVR_CMD_USER_RANKING_K, ModelKeys::ROOM_MATCH_RANKING_K, [this](ByteArray& body) {
        userRanking_->count = body.readInt8();
        userRanking_->ranking = body.readInt8();
        userRanking_->selfChip = readInt64(body);
        userRanking_->differChip = readInt64(body);
        return Value(userRanking_);
    });
    add(SC::SVR_CMD_USER_OUT_K, ModelKeys::ROOM_USER_OUT_K, [this](ByteArray& body) {
        userOut_->ranking = body.readInt8();
        userOut_->chip = readInt64(body);
        userOut_->orvela = body.readInt32();
        userOut_->score = body.readInt32();
        userOut_->exp = readInt64(body);
        return Value(userOut_);
    });
    // Publishes the bare number, not a record, so there is no shared state behind this key.
    add(SC::SVR_BCCMD_BLIND_CHANGE_K, ModelKeys::ROOM_BLIND_CHANGE_K,
        [](ByteArray& body) { return Value(readInt64(body)); });
    add(SC::SVR_BCCMD_MATCH_CLOSE_K, ModelKeys::ROOM_IS_MATCH_CLOSE_K, flag);
    add(SC::SVR_CMD_MATCH_INFO_K, ModelKeys::ROOM_MATCH_INFO_K,
        [this](ByteArray& body) { return readMatchInfo(body); });
}

// Has a variable layout: pot count, game status, acting seat, player count and hand-card flag each
// decide whether or how much data follows. One of them misread shifts every later field, so a new
// field must be inserted exactly where the server sends it.
void RoomPacketDecoder::readLoginSucc(ByteArray& body) {
    LoginSuccData& d = *loginSucc_;
    d.smallBlind = readInt64(body);
    d.minBuyIn = readInt64(body);
    d.maxBuyIn = readInt64(body);
    d.tableName = readText(body);
    d.roomType = body.readInt32();
    d.tableLevel = body.readInt32();
    d.userChips = readInt64(body);
    d.betInExpire = body.readInt32();
    d.gameStatus = body.readInt8();
    d.maxSeatCount = body.readInt8();
    d.roundCount = body.readUInt32();
    d.dealerSeatId = readSeat(body);

    d.chipsPotsCount = readCount(body);
    // A fresh vector is filled and only then attached, so whoever holds the list from an earlier
    // login keeps it unchanged. With no pots the pointer becomes null rather than an empty list,
    // and users of the record must test it.
    if (d.chipsPotsCount > 0) {
        auto pots = std::make_shared<std::vector<double>>();
        for (int i = 0; i < d.chipsPotsCount; ++i) {
            pots->push_back(readInt64(body));
        }
        d.chipsPots = std::move(pots);
    } else {
        d.chipsPots = nullptr;
    }

    // The loop below fills only as many cards as have been dealt; without clearing, a relogin
    // would show cards left from an earlier one.
    d.publicCards.fill(0);
    // Card numbers are present only for these rounds, and a status s brings s + 1 of them: with s
    // = 3 four cards are read and the remaining places stay 0.
    if (d.gameStatus >= LoginSuccData::GAME_STATE_FLOP_ROUND &&
        d.gameStatus <= LoginSuccData::GAME_STATE_RIVER_ROUND) {
        for (int i = 0; i < d.gameStatus + 1; ++i) {
            d.publicCards[static_cast<std::size_t>(i)] = body.readInt16();
        }
    }

    d.betInSeatId = readSeat(body);
    // The three amounts are on the wire only when a seat is to act. Reading them for −1 would
    // swallow the player count and what follows it.
    if (d.betInSeatId != kNoSeat) {
        d.callNeedChips = readInt64(body);
        d.minRaiseChips = readInt64(body);
        d.maxRaiseChips = readInt64(body);
    }

    d.playerCount = readCount(body);
    // As with the pots, an empty table gives a null list. Each player is a new object, so data
    // handed out after an earlier login is not altered.
    if (d.playerCount > 0) {
        auto players = std::make_shared<std::vector<std::shared_ptr<TableUserData>>>();
        for (int i = 0; i < d.playerCount; ++i) {
            auto p = std::make_shared<TableUserData>();
            p->seatId = readSeat(body);
            p->uid = body.readInt32();
            p->totalChips = readInt64(body);
            p->exp = body.readInt32();
            p->vip = body.readInt8();
            p->name = readText(body);
            p->gender = readText(body);
            p->photoUrl = readText(body);
            p->winRound = body.readInt32();
            p->loseRound = body.readInt32();
            p->currentPlace = readText(body);
            p->homeTown = readText(body);
            p->giftId = body.readInt32();
            p->seatChips = readInt64(body);
            p->betInChips = readInt64(body);
            p->operationStatus = body.readInt8();
            players->push_back(std::move(p));
        }
        d.playerList = std::move(players);
    } else {
        d.playerList = nullptr;
    }

    d.handCardFlag = body.readInt8();
    // The two card numbers follow only when the flag is 1; for any other value the next bytes
    // already belong to the optional tail.
    if (d.handCardFlag == 1) {
        const int first = body.readInt16();
        const int second = body.readInt16();
        d.handCard = std::make_shared<std::vector<int>>(std::vector<int>{first, second});
    }

    // The tail is optional and recognised by bytes being left over. It is all or nothing: nine
    // 32-bit flags and the table flag, 9 × 4 + 4 = 40 bytes. A shorter remainder fails while being
    // read and drops the packet.
    if (body.bytesAvailable() > 0) {
        std::array<int, 9> flags{};
        // All nine are read even when nobody is seated, because the table flag lies behind them.
        for (int& flag : flags) {
            flag = body.readInt32();
        }
        if (d.playerList) {
            for (const auto& player : *d.playerList) {
                // Flags are ordered by seat, not by position in the player list: a player in seat
                // 5 gets flags[5] even when listed first. The test excludes −1, which readSeat
                // allows and which would index before the array.
                if (player->seatId >= 0) {
                    player->platFlag = flags[static_cast<std::size_t>(player->seatId)];
                }
            }
        }
        d.tableFlag = body.readInt32();
    }
}

// Carries much the same fields as a player entry in readLoginSucc but in another order: name and
// gender come before the total chips here, after them there. The two therefore cannot share one
// reader.
void RoomPacketDecoder::readSitDown(ByteArray& body) {
    UserSitDownData& d = *sitDown_;
    d.seatId = readSeat(body);
    d.uid = body.readInt32();
    d.name = readText(body);
    d.gender = readText(body);
    d.totalChips = readInt64(body);
    d.exp = body.readInt32();
    d.vip = body.readInt8();
    d.photoUrl = readText(body);
    d.winRound = body.readInt32();
    d.loseRound = body.readInt32();
    d.currentPlace = readText(body);
    d.homeTown = readText(body);
    d.giftId = body.readInt32();
    d.seatChips = readInt64(body);
}

// The player's own cards and chips come after the seat list, so they are found only if exactly
// playerCount entries are consumed. The list is attached even when empty, unlike those of
// readLoginSucc.
void RoomPacketDecoder::readGameStart(ByteArray& body) {
    GameStartData& d = *gameStart_;
    d.roundCount = body.readInt32();
    d.dealerSeatId = readSeat(body);
    d.playerCount = readCount(body);
    auto seats = std::make_shared<std::vector<GameStartData::Seat>>();
    for (int i = 0; i < d.playerCount; ++i) {
        GameStartData::Seat seat;
        seat.seatId = readSeat(body);
        seat.uid = body.readInt32();
        seat.seatChips = readInt64(body);
        seats->push_back(seat);
    }
    d.seatArray = std::move(seats);
    d.handCard1 = body.readInt16();
    d.handCard2 = body.readInt16();
    d.userChips = readInt64(body);
}

// Opens with a fixed block for all nine seats, occupied or not, where the position gives the seat.
// Two counted lists follow: the hands shown, then the pots.
void RoomPacketDecoder::readGameOver(ByteArray& body) {
    GameOverData& d = *gameOver_;
    for (std::size_t seat = 0; seat < 9; ++seat) {
        d.expChange[seat] = body.readInt32();
        d.chips[seat] = readInt64(body);
    }
    // Counts the hands listed next, not the players at the table.
    d.playerCount = readCount(body);
    auto shown = std::make_shared<std::vector<GameOverData::ShownHand>>();
    for (int i = 0; i < d.playerCount; ++i) {
        GameOverData::ShownHand hand;
        hand.seatId = readSeat(body);
        hand.card1 = body.readInt16();
        hand.card2 = body.readInt16();
        hand.cardType = body.readInt8();
        shown->push_back(hand);
    }
    d.playerList = std::move(shown);

    // The lists are nested: each pot states its number of winners, then two amounts, then that
    // many winner entries. Two pots with 1 and 2 winners thus hold three winner entries, read pot
    // by pot.
    d.chipsPotsCount = readCount(body);
    auto pots = std::make_shared<std::vector<GameOverData::Pot>>();
    for (int i = 0; i < d.chipsPotsCount; ++i) {
        GameOverData::Pot pot;
        pot.winNumbers = readCount(body);
        pot.winMoney = readInt64(body);
        pot.perMoney = readInt64(body);
        for (int w = 0; w < pot.winNumbers; ++w) {
            GameOverData::Winner winner;
            winner.seatId = readSeat(body);
            winner.uid = body.readInt32();
            winner.cardType = body.readInt8();
            winner.card1 = body.readInt16();
            winner.card2 = body.readInt16();
            winner.card3 = body.readInt16();
            winner.card4 = body.readInt16();
            winner.card5 = body.readInt16();
            pot.winner.push_back(winner);
        }
        // Moved only after its winners are complete, which spares copying the winner list.
        pots->push_back(std::move(pot));
    }
    d.chipsPotsInfo = std::move(pots);
}

// Uses the layout that RoomRequestWriter::sendGift produces: sender, gift, count, then a seat and
// user id per receiver. The count is not stored, since the list's size gives it.
void RoomPacketDecoder::readGift(ByteArray& body) {
    SendGiftsData& d = *sendGifts_;
    d.sendSeatId = readSeat(body);
    d.giftId = body.readInt32();
    const int count = readCount(body);
    auto receivers = std::make_shared<std::vector<SendGiftsData::Receiver>>();
    for (int i = 0; i < count; ++i) {
        SendGiftsData::Receiver receiver;
        receiver.seatId = readSeat(body);
        receiver.seatUid = body.readInt32();
        receivers->push_back(receiver);
    }
    d.userArr = std::move(receivers);
}

// Builds a new record on each call, so a later message does not change one already published.
// There is no count on the wire: exactly three rewards are expected, and their index in the list
// is the order in which they were sent.
Value RoomPacketDecoder::readMatchInfo(ByteArray& body) {
    const double buyIn = readInt64(body);
    const double serviceCharge = readInt64(body);
    framework::List rewards;
    for (int place = 0; place < 3; ++place) {
        const double chip = readInt64(body);
        const int orvela = body.readInt32();
        const int experience = body.readInt32();
        rewards.push_back(Value::record({{"chip", chip}, {"orvela", orvela}, {"experience", experience}}));
    }
    return Value::record(
        {{"buyIn", buyIn}, {"serviceCharge", serviceCharge}, {"rewards", Value(std::move(rewards))}});
}

}  // namespace game
