/*
 * Builds the packets the client sends to the table server and returns them by value, without
 * touching a socket or keeping anything between calls. Every method follows the same path: begin
 * writes the head for a command, the fields are appended in the order the server reads them, and
 * finish fills in the body length. If that last step fails, the result is an empty packet, so
 * callers should check for one before sending.
 */
#include "game/module/room/RoomRequestWriter.h"

#include "framework/util/socket/CommonFunction.h"
#include "game/module/room/ServerCommand.h"

namespace game {
namespace {

using framework::CommonFunction;
using platform::ByteArray;

// The body length is not yet known here, so a packet from begin is incomplete until it has gone
// through finish.
ByteArray begin(int command) {
    ByteArray packet;
    CommonFunction::writePackageHead(packet, command, 1);
    return packet;
}

ByteArray finish(ByteArray& packet) {
    if (!CommonFunction::writeBodylenth(packet)) {
        return ByteArray();
    }
    // The parameter is a reference, so a plain return would copy the bytes. The caller's packet is
    // emptied of its content and must not be used afterwards.
    return std::move(packet);
}

// Moves to the end first, so the value is appended wherever an earlier write left the position.
// Only the low byte is kept: −1 goes out as 0xFF.
void writeInt8(ByteArray& packet, int value) {
    packet.setPosition(packet.length());
    packet.writeInt8(static_cast<std::int8_t>(value));
}

void writeInt32(ByteArray& packet, int value) {
    packet.setPosition(packet.length());
    packet.writeInt32(value);
}

}  // namespace

// Both texts vary in length, so the gift id has no fixed offset and is found only by reading the
// fields in order.
ByteArray RoomRequestWriter::login(const RequestLoginData& data) {
    ByteArray p = begin(ServerCommand::CLI_CMD_LOGIN);
    writeInt32(p, data.tid);
    writeInt32(p, data.uid);
    CommonFunction::writeString(p, data.mtkey);
    CommonFunction::writeString(p, data.imgUrl);
    writeInt32(p, data.giftId);
    return finish(p);
}

// Taking a seat and bringing chips to it is a single request, sent under the sit-down command.
ByteArray RoomRequestWriter::buyIn(const RequestBuyInData& data) {
    ByteArray p = begin(ServerCommand::CLI_CMD_SITDOWN);
    writeInt8(p, data.seatId);
    CommonFunction::writeInt64(p, data.buyinChips);
    return finish(p);
}

// The amount is written for every operation type, so the body keeps one fixed layout.
ByteArray RoomRequestWriter::operation(const OperationRequestData& data) {
    ByteArray p = begin(ServerCommand::CLI_CMD_REQ_BET);
    writeInt8(p, data.operationType);
    CommonFunction::writeInt64(p, data.betMoney);
    return finish(p);
}

ByteArray RoomRequestWriter::sendMessage(const std::string& message) {
    ByteArray p = begin(ServerCommand::CLI_CMD_REQ_SEND_MSG);
    CommonFunction::writeString(p, message);
    return finish(p);
}

// The wire order is the reverse of the parameters: sendEmotion(7, 2) writes type 2, then id 7.
// Both are int, so the compiler would not notice a swap.
ByteArray RoomRequestWriter::sendEmotion(int emotionId, int emotionType) {
    ByteArray p = begin(ServerCommand::CLI_CMD_REQ_SEND_EMOTION);
    writeInt32(p, emotionType);
    writeInt32(p, emotionId);
    return finish(p);
}

ByteArray RoomRequestWriter::sendGift(const SendGiftsData& data) {
    ByteArray p = begin(ServerCommand::CLI_CMD_SEND_GIFT);
    writeInt8(p, data.sendSeatId);
    writeInt32(p, data.giftId);
    // A null receiver list is treated as empty and sends a count of 0.
    const std::size_t count = data.userArr ? data.userArr->size() : 0;
    writeInt8(p, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writeInt8(p, (*data.userArr)[i].seatId);
        writeInt32(p, (*data.userArr)[i].seatUid);
    }
    return finish(p);
}

ByteArray RoomRequestWriter::sendChips(const SendChipsData& data) {
    ByteArray p = begin(ServerCommand::CLI_CMD_REQ_SEND_CHIPS);
    writeInt8(p, data.senderSeatId);
    CommonFunction::writeInt64(p, data.sendChips);
    writeInt8(p, data.recieverSeatId);
    return finish(p);
}

ByteArray RoomRequestWriter::sendHd(int sendSeatId, int hddjId, int sendedSeatId) {
    ByteArray p = begin(ServerCommand::CLI_CMD_SEND_HD);
    writeInt8(p, sendSeatId);
    writeInt32(p, hddjId);
    writeInt8(p, sendedSeatId);
    return finish(p);
}

ByteArray RoomRequestWriter::addFriend(int sendSeatId, int receiveSeatId) {
    ByteArray p = begin(ServerCommand::CLI_CMD_ADD_FRIEND);
    writeInt8(p, sendSeatId);
    writeInt8(p, receiveSeatId);
    return finish(p);
}

// The caller chooses the command; the lotto requests sent through here share a body of one amount.
ByteArray RoomRequestWriter::lotto(int command, double money) {
    ByteArray p = begin(command);
    CommonFunction::writeInt64(p, money);
    return finish(p);
}

// Still goes through finish, because the head must state a body length even when there is no body.
ByteArray RoomRequestWriter::headOnly(int command) {
    ByteArray p = begin(command);
    return finish(p);
}

}  // namespace game
