/*
 * Feeds hand-built server packets to RoomPacketDecoder and checks what comes out. Wire writes the
 * fields in the order in which the decoder must read them, and the helper frames them and passes
 * them on. The result has three outcomes: a message with a key and a value, a message with a null
 * key when there is nothing to publish, or an empty optional when the packet is dropped. The
 * decoder keeps records between packets, so the tests reuse one decoder to see which parts of a
 * record are replaced, kept or shared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Record.h"
#include "game/module/room/RoomPacketDecoder.h"
#include "support/Wire.h"

using framework::Value;
using game::RoomPacketDecoder;
using testsupport::Wire;

namespace {

// Frames the fields afresh on each call, so one Wire can be decoded without a read position left
// over from before. The empty optional of a dropped packet is passed on untouched, for the caller
// to check before it reads the message.
std::optional<game::RoomMessage> decode(RoomPacketDecoder& d, const Wire& w) {
    platform::ByteArray packet(w.packet());
    return d.decode(packet);
}

// A login reply up to the seat to act; the caller adds the rest.
Wire loginHead(int gameStatus, std::initializer_list<int> cards, int potCount = 0) {
    // The number of cards must fit gameStatus: none for 1, three for 2, four for 3 and five for 4.
    // No card count is written, so a wrong number of cards would shift every field that follows.
    Wire w(8193);
    w.i64(50).i64(1000).i64(20000).text("Table \xE2\x99\xA0").i32(1).i32(2).i64(12345).i32(15);
    // The round number 3000000000 lies above 2147483647, the largest signed 32-bit value, so
    // reading it as signed would give a negative number and fail the check on roundCount.
    w.i8(gameStatus).i8(9).u32(3000000000u).i8(4);
    w.i8(potCount);
    for (int i = 0; i < potCount; ++i) {
        // Pots get 100, 200 and so on, so that a swapped order shows up in the comparison.
        w.i64(100 * (i + 1));
    }
    for (int c : cards) {
        w.i16(c);
    }
    return w;
}

// Appends one entry of the player list; the caller must have written the list's count before. The
// last two values are the ones checked as betInChips (40) and operationStatus (8). The platFlag is
// not part of the entry: it comes from the tail of the reply, looked up by seat.
void player(Wire& w, int seat, int uid, const std::string& name) {
    w.i8(seat).i32(uid).i64(5000).i32(120).i8(2).text(name).text("f").text("http://p/50").i32(7).i32(3);
    w.text("here").text("home").i32(11).i64(900).i64(40).i8(8);
}

}  // namespace

TEST(RoomPacketDecoderTest, LoginReplyWithEveryPart) {
    RoomPacketDecoder d;
    // Status 3 brings four community cards, so the fifth slot of publicCards has to be 0.
    Wire w = loginHead(3, {0x20E, 0x30D, 0x40C, 0x10B}, 2);
    // The three amounts follow only because a seat is to act. With -1 in the seat's place they are
    // left out and the player count comes next, as the conditional test below does.
    w.i8(5).i64(100).i64(200).i64(4000);  // seat to act and its raise range
    w.i8(2);
    player(w, 5, 1001, "ann");
    player(w, 7, 1002, "bob");
    // The leading 1 says that two cards follow; a 0 here would be followed directly by the tail or
    // by the end of the packet.
    w.i8(1).i16(0x40E).i16(0x30E);  // own hole cards
    // The tail is nine values, one for each seat from 0 to 8, and then the table flag. With seat *
    // 10 the player at seat 7 must get 70 and the one at seat 5 must get 50, which proves the
    // lookup goes by seat and not by place in the list.
    for (int seat = 0; seat < 9; ++seat) {
        w.i32(seat * 10);
    }
    w.i32(66);

    const auto m = decode(d, w);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->key, "ROOM_LOGIN_SUCC_DATA");
    auto r = m->value.as<game::LoginSuccData>();
    // Both pointers must be equal: the message carries the very record that the decoder keeps, not
    // a copy.
    ASSERT_EQ(r, d.loginSuccData());
    EXPECT_EQ(r->smallBlind, 50);
    EXPECT_EQ(r->maxBuyIn, 20000);
    // The name holds a character of three UTF-8 bytes, which must come through unchanged.
    EXPECT_EQ(r->tableName, "Table \xE2\x99\xA0");
    EXPECT_EQ(r->tableLevel, 2);
    EXPECT_EQ(r->betInExpire, 15);
    EXPECT_EQ(r->roundCount, 3000000000u);
    EXPECT_EQ(r->dealerSeatId, 4);
    ASSERT_TRUE(r->chipsPots);
    EXPECT_EQ(*r->chipsPots, (std::vector<double>{100, 200}));
    EXPECT_EQ(r->publicCards, (std::array<int, 5>{0x20E, 0x30D, 0x40C, 0x10B, 0}));
    EXPECT_EQ(r->betInSeatId, 5);
    EXPECT_EQ(r->maxRaiseChips, 4000);
    ASSERT_TRUE(r->playerList);
    ASSERT_EQ(r->playerList->size(), 2u);
    const auto& bob = *(*r->playerList)[1];
    EXPECT_EQ(bob.name, "bob");
    EXPECT_EQ(bob.seatId, 7);
    EXPECT_EQ(bob.betInChips, 40);
    EXPECT_EQ(bob.operationStatus, 8);
    EXPECT_EQ(bob.platFlag, 70);
    EXPECT_EQ((*r->playerList)[0]->platFlag, 50);
    ASSERT_TRUE(r->handCard);
    EXPECT_EQ(*r->handCard, (std::vector<int>{0x40E, 0x30E}));
    EXPECT_EQ(r->tableFlag, 66);
}

TEST(RoomPacketDecoderTest, LoginReplyConditionalParts) {
    RoomPacketDecoder d;
    // Flop round with cards, then a preflop reply: the cards are zeroed, no pots, nobody to act, no
    // players, no hole cards, no tail.
    Wire first = loginHead(2, {0x20E, 0x30D, 0x40C});
    // With -1 for the seat to act, the next byte is already the player count, here 1.
    first.i8(-1).i8(1);
    player(first, 0, 5, "x");
    first.i8(0);
    ASSERT_TRUE(decode(d, first));
    // Keeps a handle on the list itself. The record is filled again by the next reply, and the
    // check further down shows that the decoder drops its list there instead of clearing it in
    // place.
    const auto firstPlayers = d.loginSuccData()->playerList;
    EXPECT_EQ(d.loginSuccData()->publicCards[2], 0x40C);
    // This reply ends after the hole-card flag, so there is no tail to look the seat up in and
    // platFlag is 0.
    EXPECT_EQ((*firstPlayers)[0]->platFlag, 0);

    Wire second = loginHead(1, {});
    second.i8(-1).i8(0).i8(0);
    ASSERT_TRUE(decode(d, second));
    const auto& r = *d.loginSuccData();
    EXPECT_EQ(r.publicCards, (std::array<int, 5>{}));
    // A login reply with a count of zero leaves the pots and the player list null, so readers must
    // test the pointer first. The hand result differs: there a zero count gives an empty list.
    EXPECT_FALSE(r.chipsPots);
    EXPECT_EQ(r.betInSeatId, -1);
    EXPECT_FALSE(r.playerList);
    EXPECT_EQ(firstPlayers->size(), 1u) << "a list given out earlier stays as it was";

    // River: five cards.
    Wire river = loginHead(4, {1, 2, 3, 4, 5});
    river.i8(-1).i8(0).i8(0);
    ASSERT_TRUE(decode(d, river));
    EXPECT_EQ(d.loginSuccData()->publicCards[4], 5);
}

TEST(RoomPacketDecoderTest, GameFlowMessages) {
    RoomPacketDecoder d;
    // One row of the table: the packet, the key it must come out under, and a check that reads the
    // decoded value.
    struct Case {
        Wire packet;
        const char* key;
        std::function<void(const Value&)> check;
    };
    const std::vector<Case> cases = {
        {Wire(8194).u16(36865), "ROOM_LOGIN_FAIL_DATA",
         [](const Value& v) { EXPECT_EQ(v.asNumber(), 36865); }},
        {Wire(8196).u16(37136), "ROOM_SIT_FAIL_DATA", [](const Value& v) { EXPECT_EQ(v.asNumber(), 37136); }},
        {Wire(8197)
             .i8(3)
             .i32(42)
             .text("cy")
             .text("m")
             .i64(7000)
             .i32(9)
             .i8(1)
             .text("u")
             .i32(1)
             .i32(2)
             .text("p")
             .text("h")
             .i32(4)
             .i64(2000),
         "ROOM_USER_SIT_DOWN_DATA",
         [](const Value& v) {
             auto r = v.as<game::UserSitDownData>();
             // ASSERT_TRUE returns from this lambda only, so a failure ends the check before the
             // null record is read, while the loop over the cases goes on.
             ASSERT_TRUE(r);
             EXPECT_EQ(r->seatId, 3);
             EXPECT_EQ(r->name, "cy");
             EXPECT_EQ(r->homeTown, "h");
             EXPECT_EQ(r->seatChips, 2000);
         }},
        {Wire(8198).i8(3).i64(6500), "ROOM_USER_STAND_UP_DATA",
         [](const Value& v) { EXPECT_EQ(v.as<game::UserStandUpData>()->userChips, 6500); }},
        {Wire(8199).i32(12).i8(2).i8(2).i8(2).i32(7).i64(100).i8(6).i32(8).i64(200).i16(0x20E).i16(0x10D).i64(
             999),
         "ROOM_GAME_START_DATA",
         [](const Value& v) {
             auto r = v.as<game::GameStartData>();
             EXPECT_EQ(r->roundCount, 12);
             // After the round number 12 and the dealer seat 2 comes the count 2, then seat, uid
             // and chips for each player: 2, 7, 100 and 6, 8, 200. The own cards and the own
             // chips, 999, close the packet.
             ASSERT_EQ(r->seatArray->size(), 2u);
             EXPECT_EQ((*r->seatArray)[1].seatId, 6);
             EXPECT_EQ((*r->seatArray)[1].seatChips, 200);
             EXPECT_EQ(r->handCard2, 0x10D);
             EXPECT_EQ(r->userChips, 999);
         }},
        {Wire(8200).i8(6).i8(8).i64(300), "ROOM_OPERATION_RESULT",
         [](const Value& v) { EXPECT_EQ(v.as<game::OperationResultData>()->operationType, 8); }},
        {Wire(8204).i8(2).i64(50).i64(100).i64(5000), "ROOM_OPERATION_TURN_TO",
         [](const Value& v) { EXPECT_EQ(v.as<game::OperationTurnToData>()->minRaiseChips, 100); }},
        {Wire(8205).i8(3).i64(10).i64(20).i64(30), "ROOM_POTS_INFO_DATA",
         [](const Value& v) {
             // The first byte, 3, is the number of pots, and the value is a plain array of that
             // length instead of a record.
             ASSERT_EQ(v.size(), 3u);
             EXPECT_EQ(v[2].asNumber(), 30);
         }},
        {Wire(8212).i8(4).i16(0x40E).i16(0x30E), "ROOM_SHOW_HAND_CARD",
         [](const Value& v) { EXPECT_EQ(v.as<game::ShowHandCardData>()->card1, 0x40Eu); }},
        {Wire(12289), "ROOM_ALL_IN_DATA", [](const Value& v) { EXPECT_TRUE(v.asFlag()); }},
    };
    for (const Case& c : cases) {
        const auto m = decode(d, c.packet);
        ASSERT_TRUE(m) << c.key;
        EXPECT_STREQ(m->key, c.key);
        // The check runs before the next packet is decoded, because a later packet may fill the
        // same record again.
        c.check(m->value);
    }
}

TEST(RoomPacketDecoderTest, CommunityCardsShareOneRecord) {
    RoomPacketDecoder d;
    // The three messages are kept on purpose, so that the first can be compared with the last once
    // the river has been decoded.
    const auto flop = decode(d, Wire(8201).i16(0x102).i16(0x203).i16(0x304));
    const auto turn = decode(d, Wire(8202).i16(0x405));
    const auto river = decode(d, Wire(8203).i16(0x10E));
    ASSERT_TRUE(flop && turn && river);
    EXPECT_STREQ(flop->key, "ROOM_TABLE_PUBLIC_CARD_FLOP");
    EXPECT_STREQ(turn->key, "ROOM_TABLE_PUBLIC_CARD_TURN");
    EXPECT_STREQ(river->key, "ROOM_TABLE_PUBLIC_CARD_RIVER");
    // Same record, not merely equal content: a value kept from the flop also shows the turn and
    // river cards once those arrive.
    EXPECT_TRUE(flop->value.same(river->value));
    const auto& c = *d.publicCard();
    EXPECT_EQ(std::vector<int>({c.card1, c.card2, c.card3, c.card4, c.card5}),
              std::vector<int>({0x102, 0x203, 0x304, 0x405, 0x10E}));
    // The next flop sets only its own three cards.
    decode(d, Wire(8201).i16(1).i16(2).i16(3));
    // The turn card of the previous hand is still there, so card4 means nothing for the new hand
    // until its own turn packet has come.
    EXPECT_EQ(c.card4, 0x405);
}

TEST(RoomPacketDecoderTest, HandResult) {
    RoomPacketDecoder d;
    Wire w(8206);
    // The nine pairs of experience change and chips have no count in front. Seat 0 gets -4, which
    // checks the sign, and seat 8 gets 8000.
    for (int seat = 0; seat < 9; ++seat) {
        w.i32(seat - 4).i64(1000 * seat);
    }
    // Two shown hands, each made of a seat, two cards and a card type. The first has type 3 and
    // the second, at seat 5, has type 2.
    w.i8(2).i8(1).i16(0x20E).i16(0x30E).i8(3).i8(5).i16(0x102).i16(0x103).i8(2);
    w.i8(2);
    // A pot starts with its number of winners, then the two amounts, then the winners: seat, uid,
    // card type and five cards. The second pot has two winners for 400, with 200 as the share of
    // one.
    w.i8(1).i64(600).i64(600).i8(1).i32(11).i8(3).i16(1).i16(2).i16(3).i16(4).i16(5);
    w.i8(2).i64(400).i64(200);
    w.i8(1).i32(11).i8(3).i16(1).i16(2).i16(3).i16(4).i16(5);
    w.i8(5).i32(15).i8(3).i16(6).i16(7).i16(8).i16(9).i16(10);
    const auto m = decode(d, w);
    ASSERT_TRUE(m);
    auto r = m->value.as<game::GameOverData>();
    EXPECT_EQ(r->expChange[0], -4);
    EXPECT_EQ(r->chips[8], 8000);
    ASSERT_EQ(r->playerList->size(), 2u);
    EXPECT_EQ((*r->playerList)[1].cardType, 2);
    ASSERT_EQ(r->chipsPotsInfo->size(), 2u);
    const auto& side = (*r->chipsPotsInfo)[1];
    EXPECT_EQ(side.perMoney, 200);
    ASSERT_EQ(side.winner.size(), 2u);
    EXPECT_EQ(side.winner[1].seatId, 5);
    EXPECT_EQ(side.winner[1].card5, 10);

    // No shown hand and no pot: empty lists, not none.
    Wire empty(8206);
    // The seat values are written even for an empty result, since the decoder expects them ahead
    // of the two counts.
    for (int seat = 0; seat < 9; ++seat) {
        empty.i32(0).i64(0);
    }
    empty.i8(0).i8(0);
    ASSERT_TRUE(decode(d, empty));
    // The pointer was taken from the first result and is not fetched again: the decoder fills the
    // same record, so the pointer now shows the second packet.
    EXPECT_TRUE(r->playerList && r->playerList->empty());
    EXPECT_TRUE(r->chipsPotsInfo && r->chipsPotsInfo->empty());
}

TEST(RoomPacketDecoderTest, SideMessages) {
    RoomPacketDecoder d;
    struct Case {
        Wire packet;
        const char* key;
        std::function<void(const Value&)> check;
    };
    const std::vector<Case> cases = {
        {Wire(8209).i8(2).text("ann").text("gl hf"), "ROOM_CHAT_DATA",
         [](const Value& v) { EXPECT_EQ(v.as<game::ChatData>()->message, "gl hf"); }},
        {Wire(8210).i8(2).i32(1).i32(100000).i64(-1).i64(800), "ROOM_EXPRESSION_DATA",
         [](const Value& v) {
             EXPECT_EQ(v.as<game::ExpressionData>()->expressionId, 100000);
             // The price of -1 checks that the amount is read as a signed 64-bit number.
             EXPECT_EQ(v.as<game::ExpressionData>()->minusMoney, -1);
         }},
        {Wire(8211).i8(2).i64(5000), "ROOM_USER_CRASH_DATA",
         [](const Value& v) { EXPECT_EQ(v.as<game::UserCrashData>()->subsidizeChips, 5000); }},
        {Wire(8213).i8(1).i32(9).i8(2).i8(3).i32(30).i8(4).i32(40), "ROOM_SEND_GIFT_DATA",
         [](const Value& v) {
             auto r = v.as<game::SendGiftsData>();
             // The byte after the gift number is the receiver count, 2, followed by seat and uid
             // pairs: 3 with 30 and 4 with 40.
             ASSERT_EQ(r->userArr->size(), 2u);
             EXPECT_EQ((*r->userArr)[1].seatUid, 40);
         }},
        {Wire(8214).i8(1).i64(300).i8(2), "ROOM_SEND_CHIPS_DATA",
         [](const Value& v) { EXPECT_EQ(v.as<game::SendChipsData>()->recieverSeatId, 2); }},
        {Wire(8215).i8(1).i32(4).i8(2).i32(77), "ROOM_HDDJ_DATA",
         [](const Value& v) { EXPECT_EQ(v.as<game::HddjData>()->uid, 77); }},
        {Wire(8216).u16(37890), "ROOM_SEND_CHIPS_FAIL",
         [](const Value& v) { EXPECT_EQ(v.asNumber(), 37890); }},
        {Wire(8218).i8(1).i8(5), "ROOM_ADD_FRIEND_DATA",
         [](const Value& v) { EXPECT_EQ(v["receiveSeatId"].asNumber(), 5); }},
        {Wire(8231).i8(3).i64(123456).i64(100).i8(9), "ROOM_SEND_CHIPS_DATA",
         [](const Value& v) {
             // This packet has two amounts, 123456 and then 100, and only the second becomes
             // sendChips. It comes out under the same key as the plain chip gift, 8214.
             EXPECT_EQ(v.as<game::SendChipsData>()->recieverSeatId, 9);
             EXPECT_EQ(v.as<game::SendChipsData>()->sendChips, 100);
         }},
        {Wire(8257).i8(3).i32(1001).i64(2000), "LOTTO_BUY_SUCCEED",
         [](const Value& v) { EXPECT_EQ(v["money"].asNumber(), 2000); }},
        {Wire(8258).u16(37938), "BUY_LOTTO_FAIL", [](const Value& v) { EXPECT_EQ(v.asNumber(), 37938); }},
        {Wire(28929).i64(99), "ROOM_IS_MATCH_START_K", [](const Value& v) { EXPECT_TRUE(v.asFlag()); }},
        {Wire(28930), "ROOM_IS_MATCH_END_K", [](const Value& v) { EXPECT_TRUE(v.asFlag()); }},
        {Wire(28931).i32(501).i64(1700000000).i32(-1), "ROOM_TABLE_ID_K",
         [](const Value& v) { EXPECT_EQ(v.as<game::TableIdData>()->duration, -1); }},
        {Wire(28932).i8(30).i8(4).i64(5000).i64(-200), "ROOM_MATCH_RANKING_K",
         [](const Value& v) { EXPECT_EQ(v.as<game::UserRankingData>()->differChip, -200); }},
        {Wire(28933).i8(3).i64(100).i32(2).i32(50).i64(30), "ROOM_USER_OUT_K",
         [](const Value& v) { EXPECT_EQ(v.as<game::UserOutKData>()->score, 50); }},
        {Wire(28934).i64(400), "ROOM_BLIND_CHANGE_K", [](const Value& v) { EXPECT_EQ(v.asNumber(), 400); }},
        {Wire(28936), "ROOM_IS_MATCH_CLOSE_K", [](const Value& v) { EXPECT_TRUE(v.asFlag()); }},
        {Wire(28937)
             .i64(1000)
             .i64(100)
             .i64(9000)
             .i32(3)
             .i32(30)
             .i64(5000)
             .i32(2)
             .i32(20)
             .i64(2000)
             .i32(1)
             .i32(10),
         "ROOM_MATCH_INFO_K",
         [](const Value& v) {
             EXPECT_EQ(v["serviceCharge"].asNumber(), 100);
             // No count is sent: three rewards follow the two leading amounts, each as one 64-bit
             // and two 32-bit numbers. The last reward is 2000, 1, 10, so its experience is 10.
             ASSERT_EQ(v["rewards"].size(), 3u);
             EXPECT_EQ(v["rewards"][2]["experience"].asNumber(), 10);
         }},
    };
    for (const Case& c : cases) {
        const auto m = decode(d, c.packet);
        ASSERT_TRUE(m) << c.key;
        EXPECT_STREQ(m->key, c.key);
        c.check(m->value);
    }
    // A dealer tip and a chip gift share one record.
    EXPECT_TRUE(decode(d, Wire(8214).i8(1).i64(1).i8(2))
                    ->value.same(decode(d, Wire(8231).i8(1).i64(0).i64(1).i8(9))->value));
}

TEST(RoomPacketDecoderTest, NoticesAndIgnoredCommandsCarryNoKey) {
    RoomPacketDecoder d;
    for (int command : {8232, 8448, 8449, 8217, 28935, 4242, 8208}) {
        const auto m = decode(d, Wire(command).i32(1));
        ASSERT_TRUE(m) << command;
        // A null key with a message present means the packet was accepted but there is nothing to
        // publish. That differs from the empty optional of a malformed packet, so callers have to
        // test both.
        EXPECT_EQ(m->key, nullptr) << command;
        EXPECT_EQ(m->command, command);
    }
}

TEST(RoomPacketDecoderTest, MalformedPacketsAreDropped) {
    RoomPacketDecoder d;
    Wire shortPlayers = loginHead(0, {});
    // The count promises two players while only one is written, so the list runs past the end of
    // the body.
    shortPlayers.i8(-1).i8(2);
    player(shortPlayers, 1, 1, "only one");

    // The out-of-range rows sit just outside the limits where they can. Seats run from 0 to 8, and
    // a chip receiver may also be 9, which makes 10 the first bad receiver. The half tail has two
    // of its ten numbers, because a tail must be whole or absent.
    const std::vector<std::pair<const char*, Wire>> cases = {
        {"short body", Wire(8200).i8(1).i8(2).i32(0)},
        {"empty body", Wire(8204)},
        {"text past the end", Wire(8209).i8(1).u32(1000).raw("abc")},
        {"negative pot count", Wire(8205).i8(-3)},
        {"negative player count", Wire(8199).i32(1).i8(0).i8(-1)},
        {"negative winner count", Wire(8213).i8(1).i32(1).i8(-128)},
        {"seat 9 standing", Wire(8198).i8(9).i64(0)},
        {"seat -2 acting", Wire(8200).i8(-2).i8(2).i64(0)},
        {"seat 9 sending chips", Wire(8214).i8(9).i64(1).i8(2)},
        {"receiver 10", Wire(8214).i8(1).i64(1).i8(10)},
        {"dealer seat 12", Wire(8199).i32(1).i8(12).i8(0).i16(0).i16(0).i64(0)},
        {"player list short", shortPlayers},
        {"half a tail", loginHead(0, {}).i8(-1).i8(0).i8(0).i32(1).i32(2)},
        {"player at seat 9",
         [] {
             Wire w = loginHead(0, {});
             w.i8(-1).i8(1);
             player(w, 9, 1, "x");
             w.i8(0);
             // Writes a complete tail of nine seat values and the table flag, so that seat 9 is
             // the only thing that can get this packet dropped.
             for (int i = 0; i < 10; ++i) {
                 w.i32(1);
             }
             return w;
         }()},
    };
    for (const auto& [name, wire] : cases) {
        EXPECT_FALSE(decode(d, wire)) << name;
    }
    // A head whose length disagrees with the buffer.
    platform::ByteArray lying(Wire(8200).i8(1).packet(50));
    // Calls the decoder directly because the helper frames the packet with its default length,
    // while this one needs the wrong length of 50 for a body of one byte.
    EXPECT_FALSE(d.decode(lying));
    // The decoder goes on with the next packet.
    EXPECT_TRUE(decode(d, Wire(8200).i8(1).i8(2).i64(0)));
}
