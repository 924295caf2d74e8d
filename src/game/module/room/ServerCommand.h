/*
 * Names the numbers that tell what a packet is, as compile-time constants without state.
 * RoomSocketDataProvider uses the table group in both directions: its requests hand client codes
 * to RoomRequestWriter, and publish switches on the server codes. Values repeat across the groups,
 * and broadcast message types repeat command codes, so a number has a meaning only together with
 * its server and, for those types, the enclosing command. All of them are plain ints, so the
 * compiler does not notice a constant taken from the wrong group.
 */
#pragma once

namespace game {

// The command codes of the three TCP servers. A code is read together with the server that sends or
// receives it: 4097 is the login on all three, 8193 the table login reply, the broadcast heartbeat and the
// calculator answer. Each table request has a `_VER` twin, the version it is written with.
struct ServerCommand {
    // Table server, client to server.
    static constexpr int CLI_CMD_LOGIN = 0x1001;
    // Each twin is 1, matching the version RoomRequestWriter states for its packet heads; the two
    // have to stay in step.
    static constexpr int CLI_CMD_LOGIN_VER = 1;
    static constexpr int CLI_CMD_RETURN = 0x1002;
    static constexpr int CLI_CMD_RETURN_VER = 1;
    static constexpr int CLI_CMD_SITDOWN = 0x1003;
    static constexpr int CLI_CMD_SITDOWN_VER = 1;
    static constexpr int CLI_CMD_REQ_BET = 0x1004;
    static constexpr int CLI_CMD_REQ_BET_VER = 1;
    static constexpr int CLI_CMD_STAND = 0x1005;
    static constexpr int CLI_CMD_STAND_VER = 1;
    // Sent by requestAutoBuyIn with an empty body, so it asks for the automatic buy-in without
    // naming a seat or an amount.
    static constexpr int CLI_CMD_REQ_AUTOSIT = 0x1006;
    static constexpr int CLI_CMD_REQ_AUTOSIT_VER = 1;
    static constexpr int CLI_CMD_REQ_SEND_MSG = 0x1008;
    static constexpr int CLI_CMD_REQ_SEND_MSG_VER = 1;
    static constexpr int CLI_CMD_REQ_SEND_EMOTION = 0x1009;
    static constexpr int CLI_CMD_REQ_SEND_EMOTION_VER = 1;
    static constexpr int CLI_CMD_REQ_SHOW_HAND_CARD = 0x100A;
    static constexpr int CLI_CMD_REQ_SHOW_HAND_CARD_VER = 1;
    static constexpr int CLI_CMD_SEND_GIFT = 0x100B;
    static constexpr int CLI_CMD_SEND_GIFT_VER = 1;
    static constexpr int CLI_CMD_REQ_SEND_CHIPS = 0x100C;
    static constexpr int CLI_CMD_REQ_SEND_CHIPS_VER = 1;
    static constexpr int CLI_CMD_SEND_HD = 0x100D;
    static constexpr int CLI_CMD_SEND_HD_VER = 1;
    static constexpr int CLI_CMD_ADD_FRIEND = 0x100F;
    static constexpr int CLI_CMD_ADD_FRIEND_VER = 1;
    static constexpr int CLI_CMD_SEND_DEALER_MONEY = 0x1014;
    static constexpr int CLI_CMD_SEND_DEALER_MONEY_VER = 1;
    // The lotto codes in decimal are 4128 to 4131. 4128, 4129 and 4131 carry an amount, while
    // 4130, the cancellation, is a bare head.
    static constexpr int CLI_CMD_BUY_NEXT_LOTTO = 0x1020;
    static constexpr int CLI_CMD_BUY_NEXT_LOTTO_VER = 1;
    static constexpr int CLI_CMD_AUTO_BUY_LOTTO = 0x1021;
    static constexpr int CLI_CMD_AUTO_BUY_LOTTO_VER = 1;
    static constexpr int CLI_CMD_CANCEL_AUTO_BUY_LOTTO = 0x1022;
    static constexpr int CLI_CMD_CANCEL_AUTO_BUY_LOTTO_VER = 1;
    static constexpr int CLI_CMD_DELAY_AUTO_BUY_LOTTO = 0x1023;
    static constexpr int CLI_CMD_DELAY_AUTO_BUY_LOTTO_VER = 1;

    // Table server, server to client.
    static constexpr int SVR_CMD_LOGIN_SUCC = 0x2001;
    // Stops the login time-out just as the two success replies do.
    static constexpr int SVR_CMD_LOGIN_FAIL = 0x2002;
    static constexpr int SVR_CMD_SITEDOWN_FAIL = 0x2004;
    static constexpr int SVR_BCCMD_SITDOWN = 0x2005;
    static constexpr int SVR_BCCMD_STAND = 0x2006;
    static constexpr int SVR_BCCMD_GAME_START = 0x2007;
    static constexpr int SVR_BCCMD_BET_SUCC = 0x2008;
    static constexpr int SVR_BCCMD_CARD_FLOP = 0x2009;
    static constexpr int SVR_BCCMD_CARD_TRUN = 0x200A;
    static constexpr int SVR_BCCMD_CARD_RIVER = 0x200B;
    static constexpr int SVR_BCCMD_BET_TURN_TO = 0x200C;
    static constexpr int SVR_BCCMD_CHIPSPOTS = 0x200D;
    static constexpr int SVR_BCCMD_GAME_OVER = 0x200E;
    // Handled exactly like SVR_CMD_LOGIN_SUCC in publish, although its number lies far from it.
    static constexpr int SVR_CMD_RELOGIN_SUCC = 0x200F;
    static constexpr int SVR_BCCMD_CHATMSG = 0x2011;
    static constexpr int SVR_BCCMD_EMOTION = 0x2012;
    static constexpr int SVR_CMD_USER_CRASH = 0x2013;
    static constexpr int SVR_BCCMD_SHOW_HAND_CARD = 0x2014;
    static constexpr int SVR_BCCMD_SEND_GIFT = 0x2015;
    static constexpr int SVR_BCCMD_SEND_CHIPS = 0x2016;
    static constexpr int SVR_BCCMD_SEND_HD = 0x2017;
    static constexpr int SVR_CMD_SEND_CHIPS_FAIL = 0x2018;
    static constexpr int SVR_BCCMD_KITOUT = 0x2019;
    static constexpr int SVR_BCCMD_ADD_FRIEND = 0x201A;
    static constexpr int SVR_CMD_SEND_DEALER_CHIP_SUCC = 0x2027;
    // Raises a bus event only; the success code before it has no case of its own in publish and
    // takes the default branch.
    static constexpr int SVR_CMD_SEND_DEALER_CHIP_FAIL = 0x2028;
    static constexpr int SVR_BCCMD_BUY_LOTTO_SUCCEED = 0x2041;
    static constexpr int SVR_BCCMD_BUY_LOTTO_FAIL = 0x2042;
    // This code and the next are signals: publish raises an event for each and stores nothing.
    static constexpr int SVR_BCCMD_SVR_SWITCH = 0x2100;
    static constexpr int SVR_BCCMD_SVR_STOP = 0x2101;
    static constexpr int SVR_BCCMD_ALLIN = 0x3001;
    // The 0x71xx codes have no case in publish, so they reach the Model only when the decoder
    // gives the message a key.
    static constexpr int SVR_BCCMD_MATCH_START_K = 0x7101;
    static constexpr int SVR_BCCMD_MATCH_END_K = 0x7102;
    static constexpr int SVR_BCCMD_TABLE_ID = 0x7103;
    static constexpr int SVR_CMD_USER_RANKING_K = 0x7104;
    static constexpr int SVR_CMD_USER_OUT_K = 0x7105;
    static constexpr int SVR_BCCMD_BLIND_CHANGE_K = 0x7106;
    static constexpr int SVR_BCCMD_ALL_RANKING_K = 0x7107;
    static constexpr int SVR_BCCMD_MATCH_CLOSE_K = 0x7108;
    static constexpr int SVR_CMD_MATCH_INFO_K = 0x7109;

    // Broadcast server.
    static constexpr int LB_SVR_CMD_HEARTBEAT = 0x2001;
    // 0x1002 is 4098, the same number as CLI_CMD_RETURN, and 0x1003 below equals CLI_CMD_SITDOWN.
    // Codes of two servers therefore cannot share one switch: equal case labels do not compile.
    static constexpr int LB_SVR_CMD_SYSTEM = 0x1002;
    static constexpr int LB_SVR_CMD_SINGLE = 0x1003;
    static constexpr int LB_SVR_TYPE_DOUBLE_LOGIN = 0x9001;
    // Types inside a system message (4098).
    static constexpr int LB_SVR_TYPE_ALL_TIP = 8193;
    // 8194 is 0x2002, which is a failed login on the table server. Types are compared only after
    // the command has shown that the packet is a system message.
    static constexpr int LB_SVR_TYPE_HEAD_TIP = 8194;
    static constexpr int LB_SVR_TYPE_ROOM_TIP = 8196;
    static constexpr int LB_SVR_TYPE_BIG_LABA = 8198;
    static constexpr int LB_SVR_TYPE_LOTTO_REWARD = 8199;
    static constexpr int LB_SVR_TYPE_LOTTO_POOL = 8200;
    // Types inside a single message (4099).
    static constexpr int LB_SVR_TYPE_LEVEL_UP = 4097;
    // 4098 and 4099 are here types inside a single message, yet they equal the commands
    // LB_SVR_CMD_SYSTEM and LB_SVR_CMD_SINGLE. Testing a type against the command field would pick
    // the wrong branch.
    static constexpr int LB_SVR_TYPE_GLORY_FINISH = 4098;
    static constexpr int LB_SVR_TYPE_TASK_FINISH = 4099;
    static constexpr int LB_SVR_TYPE_EXP = 4100;
    static constexpr int LB_SVR_TYPE_MESSAGE = 4102;
    static constexpr int LB_SVR_TYPE_EDIT_CHIP = 4103;
    static constexpr int LB_SVR_TYPE_MATCH_PROMPT = 4104;
    static constexpr int LB_SVR_TYPE_INVITE_PLAY = 4105;
    static constexpr int LB_SVR_TYPE_GET_VIP = 4106;
    // 12289 is 0x3001, the number SVR_BCCMD_ALLIN has on the table server.
    static constexpr int LB_SVR_TYPE_PLAYER_NUM = 12289;
    // 65537 is 0x10001, so this type and the two after it do not fit in 16 bits; storing them in a
    // short would turn 65537 into 1.
    static constexpr int LB_SVR_TYPE_MB_DISCOUNT = 65537;
    static constexpr int LB_SVR_TYPE_MB_SYS_MSG = 65538;
    static constexpr int LB_SVR_TYPE_MB_ITEM_DISCOUNT = 65539;

    // Slot and calculator server.
    static constexpr int SLOT_SVR_SEND_CMD_LOGIN = 0x1001;
    // Shares 0x1002 with the table's leave request and the broadcast system message, so the
    // connection it travels on decides its meaning.
    static constexpr int SLOT_SVR_SEND_CMD_CALCULATOR = 0x1002;
    static constexpr int SLOT_SVR_RECV_CMD_CALCULATOR = 0x2001;
};

}  // namespace game
