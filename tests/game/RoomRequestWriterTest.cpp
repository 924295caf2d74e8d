/*
 * Compares the packets that RoomRequestWriter builds with the same fields written through Wire,
 * byte for byte. The requests come either from filled records or from plain arguments, and those
 * without a body share one function that takes the command. A line too long to be framed must give
 * an empty buffer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/module/room/RoomRequestWriter.h"
#include "game/module/room/ServerCommand.h"
#include "support/Wire.h"

using game::RoomRequestWriter;
using testsupport::hex;
using testsupport::Wire;

// Field order and width are what these cases pin down, since the server reads the body by
// position.
TEST(RoomRequestWriterTest, EveryRequestIsByteExact) {
    game::RequestLoginData login;
    login.tid = 77;
    login.uid = 1001;
    login.mtkey = "k1";
    // An empty text still takes its place in the body; leaving it out would move the gift number
    // forward.
    login.imgUrl = "";
    login.giftId = 5;
    // Seat 8 and 2000 chips, where 2000 is 0x7D0. In the last check hex() uses three characters
    // for a byte, so substr(24) skips the eight bytes of the head and leaves the body.
    game::RequestBuyInData buyIn{8, 2000};
    // OP_TYPE_CALL goes out as the byte 3, followed by the amount in 64 bits.
    game::OperationRequestData call{game::OperationRequestData::OP_TYPE_CALL, 150};
    game::SendChipsData chips;
    chips.senderSeatId = 2;
    chips.sendChips = 500;
    chips.recieverSeatId = 9;
    game::SendGiftsData gift;
    gift.sendSeatId = 1;
    gift.giftId = 33;
    // Each pair is a seat and a uid. The writer puts the count first, so the body runs 3, then 0
    // and 10, 4 and 20, 8 and 30.
    gift.userArr = std::make_shared<std::vector<game::SendGiftsData::Receiver>>(
        std::vector<game::SendGiftsData::Receiver>{{0, 10}, {4, 20}, {8, 30}});
    // The receiver list stays unset here, and the writer has to send a count of 0 for it.
    game::SendGiftsData noReceivers;

    struct Case {
        const char* name;
        platform::ByteArray packet;
        std::vector<std::uint8_t> expected;
    };
    // In the emotion case the arguments are the id and then the type, but the type goes first on
    // the wire: 1, then 100000.
    const Case cases[] = {
        {"login", RoomRequestWriter::login(login),
         Wire(4097).i32(77).i32(1001).text("k1").text("").i32(5).packet()},
        {"leave", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_RETURN), Wire(4098).packet()},
        {"buy-in", RoomRequestWriter::buyIn(buyIn), Wire(4099).raw("\x08").i64(2000).packet()},
        {"operation", RoomRequestWriter::operation(call), Wire(4100).i8(3).i64(150).packet()},
        {"stand", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_STAND), Wire(4101).packet()},
        {"auto buy-in", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_REQ_AUTOSIT),
         Wire(4102).packet()},
        {"chat", RoomRequestWriter::sendMessage("hi there"), Wire(4104).text("hi there").packet()},
        {"emotion", RoomRequestWriter::sendEmotion(100000, 1), Wire(4105).i32(1).i32(100000).packet()},
        {"show hand", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_REQ_SHOW_HAND_CARD),
         Wire(4106).packet()},
        {"gift", RoomRequestWriter::sendGift(gift),
         Wire(4107).i8(1).i32(33).i8(3).i8(0).i32(10).i8(4).i32(20).i8(8).i32(30).packet()},
        {"gift to nobody", RoomRequestWriter::sendGift(noReceivers), Wire(4107).i8(0).i32(0).i8(0).packet()},
        {"chips", RoomRequestWriter::sendChips(chips), Wire(4108).i8(2).i64(500).i8(9).packet()},
        {"prop", RoomRequestWriter::sendHd(3, 12, -1), Wire(4109).i8(3).i32(12).i8(-1).packet()},
        {"friend", RoomRequestWriter::addFriend(3, 6), Wire(4111).i8(3).i8(6).packet()},
        {"dealer tip", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_SEND_DEALER_MONEY),
         Wire(4116).packet()},
        {"lotto next", RoomRequestWriter::lotto(game::ServerCommand::CLI_CMD_BUY_NEXT_LOTTO, 0),
         Wire(4128).i64(0).packet()},
        {"lotto auto", RoomRequestWriter::lotto(game::ServerCommand::CLI_CMD_AUTO_BUY_LOTTO, 0),
         Wire(4129).i64(0).packet()},
        {"lotto cancel", RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_CANCEL_AUTO_BUY_LOTTO),
         Wire(4130).packet()},
        {"lotto delay", RoomRequestWriter::lotto(game::ServerCommand::CLI_CMD_DELAY_AUTO_BUY_LOTTO, 0),
         Wire(4131).i64(0).packet()},
    };
    for (const Case& c : cases) {
        // Comparing hex text makes a failure readable, and the name tells which request it was.
        EXPECT_EQ(hex(c.packet.bytes()), hex(c.expected)) << c.name;
    }
    // The example of the protocol: buy-in at seat 8 with 2000 chips.
    EXPECT_EQ(hex(RoomRequestWriter::buyIn(buyIn).bytes()).substr(24), "08 00 00 00 00 00 00 07 D0");
}

TEST(RoomRequestWriterTest, AnUnframeableChatLineIsNotWritten) {
    // Length 0 is how the writer reports a line it could not frame, so callers can recognise it
    // before sending.
    EXPECT_EQ(RoomRequestWriter::sendMessage(std::string(70000, 'a')).length(), 0u);
}
