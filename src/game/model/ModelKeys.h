/*
 * Names the entries of the shared data store, so that the code that writes a value and the code
 * that reads or watches it agree on one text. The struct has no state and its members are
 * compile-time constants. Most literals repeat their constant's name; the exceptions are
 * LOTTO_BUY_FAIL and the two keys borrowed from the framework. A key says nothing about the type
 * of the value under it, so writer and reader have to agree on that themselves.
 */
#pragma once

#include "framework/core/SharedNames.h"

namespace game {

// The keys of the shared data store. Writers and readers use the texts; the super-lotto failure is
// stored and watched under "BUY_LOTTO_FAIL".
struct ModelKeys {
    // Borrowed from the framework, so its code and the game's meet at the same entry. Replacing it
    // with a literal here would let the two texts drift apart.
    static constexpr const char* USER_DATA = framework::SharedNames::USER_DATA;
    static constexpr const char* SUPPORTED_LOGIN_TYPE = "SUPPORTED_LOGIN_TYPE";
    // A different entry from STORE_CHIPS_ORVELA_SWITCH further down, despite the similar name.
    static constexpr const char* STORE_SUPPORT_ORVELA = "STORE_SUPPORT_ORVELA";
    static constexpr const char* NICK_EDITABLE = "NICK_EDITABLE";
    static constexpr const char* HEAD_IMAGE_EDITABLE = "HEAD_IMAGE_EDITABLE";
    static constexpr const char* CURRENT_PAGE_ID = "CURRENT_PAGE_ID";
    static constexpr const char* USER_INFO_EDIT_FLAG = "USER_INFO_EDIT_FLAG";
    static constexpr const char* ROOM_REQUEST_LOGIN_DATA = "ROOM_REQUEST_LOGIN_DATA";
    // Success and failure have separate keys, so code that needs either outcome has to look under
    // both.
    static constexpr const char* ROOM_LOGIN_SUCC_DATA = "ROOM_LOGIN_SUCC_DATA";
    static constexpr const char* ROOM_LOGIN_FAIL_DATA = "ROOM_LOGIN_FAIL_DATA";
    static constexpr const char* APP_DEACTIVATE = "APP_DEACTIVATE";
    static constexpr const char* ROOM_GAME_START_DATA = "ROOM_GAME_START_DATA";
    static constexpr const char* ROOM_GAME_OVER_DATA = "ROOM_GAME_OVER_DATA";
    // Flop, turn and river have a key each, so a reader interested in more than one of these
    // stages has to look under each text.
    static constexpr const char* ROOM_TABLE_PUBLIC_CARD_FLOP = "ROOM_TABLE_PUBLIC_CARD_FLOP";
    static constexpr const char* ROOM_TABLE_PUBLIC_CARD_TURN = "ROOM_TABLE_PUBLIC_CARD_TURN";
    static constexpr const char* ROOM_TABLE_PUBLIC_CARD_RIVER = "ROOM_TABLE_PUBLIC_CARD_RIVER";
    static constexpr const char* ROOM_OPERATION_RESULT = "ROOM_OPERATION_RESULT";
    static constexpr const char* ROOM_OPERATION_TURN_TO = "ROOM_OPERATION_TURN_TO";
    static constexpr const char* ROOM_POTS_INFO_DATA = "ROOM_POTS_INFO_DATA";
    static constexpr const char* ROOM_SHOW_HAND_CARD = "ROOM_SHOW_HAND_CARD";
    static constexpr const char* ROOM_ALL_IN_DATA = "ROOM_ALL_IN_DATA";
    static constexpr const char* ROOM_USER_SIT_DOWN_DATA = "ROOM_USER_SIT_DOWN_DATA";
    static constexpr const char* ROOM_USER_STAND_UP_DATA = "ROOM_USER_STAND_UP_DATA";
    static constexpr const char* ROOM_SIT_FAIL_DATA = "ROOM_SIT_FAIL_DATA";
    static constexpr const char* ROOM_SEND_CHIPS_FAIL = "ROOM_SEND_CHIPS_FAIL";
    static constexpr const char* ROOM_USER_CRASH_DATA = "ROOM_USER_CRASH_DATA";
    static constexpr const char* ROOM_CHAT_DATA = "ROOM_CHAT_DATA";
    // Not the same entry as ROOM_CHAT_DATA above; the two texts share only their beginning.
    static constexpr const char* ROOM_CHAT_HISTORY = "ROOM_CHAT_HISTORY";
    static constexpr const char* ROOM_EXPRESSION_DATA = "ROOM_EXPRESSION_DATA";
    static constexpr const char* ROOM_SEND_GIFT_DATA = "ROOM_SEND_GIFT_DATA";
    static constexpr const char* ROOM_SEND_CHIPS_DATA = "ROOM_SEND_CHIPS_DATA";
    static constexpr const char* ROOM_HDDJ_DATA = "ROOM_HDDJ_DATA";
    static constexpr const char* ROOM_ADD_FRIEND_DATA = "ROOM_ADD_FRIEND_DATA";
    static constexpr const char* USER_HDDJ_NUMBER = "USER_HDDJ_NUMBER";
    static constexpr const char* ROOM_USER_RANKING_DATA = "ROOM_USER_RANKING_DATA";
    static constexpr const char* ROOM_USER_PROP_DATA = "ROOM_USER_PROP_DATA";
    static constexpr const char* ROOM_USE_EXP_CARD_DATA = "ROOM_USE_EXP_CARD_DATA";
    static constexpr const char* ROOM_DEALER_DATA = "ROOM_DEALER_DATA";
    // From here to ROOM_IS_MATCH_CLOSE_K the ending _K is part of the text as well as of the
    // constant's name. A key written out without it would name another entry.
    static constexpr const char* ROOM_TABLE_ID_K = "ROOM_TABLE_ID_K";
    static constexpr const char* ROOM_MATCH_RANKING_K = "ROOM_MATCH_RANKING_K";
    static constexpr const char* ROOM_USER_OUT_K = "ROOM_USER_OUT_K";
    static constexpr const char* ROOM_MATCH_INFO_K = "ROOM_MATCH_INFO_K";
    static constexpr const char* ROOM_BLIND_CHANGE_K = "ROOM_BLIND_CHANGE_K";
    static constexpr const char* ROOM_IS_MATCH_START_K = "ROOM_IS_MATCH_START_K";
    static constexpr const char* ROOM_IS_MATCH_END_K = "ROOM_IS_MATCH_END_K";
    static constexpr const char* ROOM_IS_MATCH_CLOSE_K = "ROOM_IS_MATCH_CLOSE_K";
    static constexpr const char* LOTTO_BUY_SUCCEED = "LOTTO_BUY_SUCCEED";
    // The words stand in a different order in the name and in the text, unlike LOTTO_BUY_SUCCEED
    // above. Code that spells out "LOTTO_BUY_FAIL" by hand would miss this entry, so go through
    // the constant, and keep the text when tidying names.
    static constexpr const char* LOTTO_BUY_FAIL = "BUY_LOTTO_FAIL";
    static constexpr const char* LOTTO_IS_AUTO_BUY = "LOTTO_IS_AUTO_BUY";
    // The next and the current purchase have keys of their own, as does the automatic one, so none
    // of these three can stand in for another.
    static constexpr const char* LOTTO_IS_NEXT_BUY = "LOTTO_IS_NEXT_BUY";
    static constexpr const char* LOTTO_IS_CURRENT_BUY = "LOTTO_IS_CURRENT_BUY";
    static constexpr const char* LOTTO_REWARD = "LOTTO_REWARD";
    static constexpr const char* LOTTO_POOL = "LOTTO_POOL";
    static constexpr const char* ROOM_CALCULATOR_DATA = "ROOM_CALCULATOR_DATA";
    static constexpr const char* HAS_POP_UP = "HAS_POP_UP";
    static constexpr const char* USER_SELF_SEAT_ID = "USER_SELF_SEAT_ID";
    // The spelling is part of the key. USER_IN_ROOM below is a separate entry, so the two must not
    // be exchanged for each other.
    static constexpr const char* USER_LOGINED_ROOM = "USER_LOGINED_ROOM";
    static constexpr const char* USER_IN_ROOM = "USER_IN_ROOM";
    static constexpr const char* ROOM_CARD_TYPE = "ROOM_CARD_TYPE";
    static constexpr const char* ROOM_SAT_DOWN_USERS = "ROOM_SAT_DOWN_USERS";
    static constexpr const char* ROOM_USER_PLAY_GAME_DATA = "ROOM_USER_PLAY_GAME_DATA";
    static constexpr const char* HALL_ROOM_LIST = "HALL_ROOM_LIST";
    static constexpr const char* MATCH_HALL_IS_LOADING = "MATCH_HALL_IS_LOADING";
    static constexpr const char* MATCH_HALL_CURRENT_MATCH_DATA = "MATCH_HALL_CURRENT_MATCH_DATA";
    static constexpr const char* LOTTO_REWARD_LIST = "LOTTO_REWARD_LIST";
    static constexpr const char* STORE_CHIPS_ORVELA_SWITCH = "STORE_CHIPS_ORVELA_SWITCH";
    static constexpr const char* STORE_PRODUCT_LIST_CHIPS = "STORE_PRODUCT_LIST_CHIPS";
    static constexpr const char* STORE_PRODUCT_LIST_ORVELA = "STORE_PRODUCT_LIST_ORVELA";
    static constexpr const char* STORE_PRODUCT_LIST_PROPS = "STORE_PRODUCT_LIST_PROPS";
    static constexpr const char* STORE_BUY_HISTORY = "STORE_BUY_HISTORY";
    // Written with CHIP, where STORE_PRODUCT_LIST_CHIPS above has CHIPS. It names an entry apart
    // from the two product lists, which have their own keys.
    static constexpr const char* STORE_POPUP_CHIP_AND_ORVELA_LIST = "STORE_POPUP_CHIP_AND_ORVELA_LIST";
    static constexpr const char* GIFT_LIST_HOT = "GIFT_LIST_HOT";
    static constexpr const char* GIFT_LIST_FUN = "GIFT_LIST_FUN";
    static constexpr const char* GIFT_LIST_OWNED = "GIFT_LIST_OWNED";
    // An entry of its own beside the hot, fun and owned lists, so code that stores one of those
    // and wants this one to follow has to write it too.
    static constexpr const char* GIFT_LIST_DISPLAYING = "GIFT_LIST_DISPLAYING";
    static constexpr const char* ACT_LIST_IN_MAIN_PAGE = "ACT_LIST_IN_MAIN_PAGE";
    static constexpr const char* ACT_LIST = "ACT_LIST";
    // Separate from both ACT_LIST and ACT_LIST_IN_MAIN_PAGE, so a reader has to choose among three
    // entries.
    static constexpr const char* ACT_LIST_DISPLAYING = "ACT_LIST_DISPLAYING";
    static constexpr const char* TASK_LIST = "TASK_LIST";
    static constexpr const char* USER_GLORY_LIST = "USER_GLORY_LIST";
    static constexpr const char* USER_GLORY_INFO = "USER_GLORY_INFO";
    static constexpr const char* USER_STAT_INFO = "USER_STAT_INFO";
    static constexpr const char* USER_STAT_WINDOW_INFO = "USER_STAT_WINDOW_INFO";
    static constexpr const char* USER_STAT_INFO_DISPLAYING = "USER_STAT_INFO_DISPLAYING";
    static constexpr const char* USER_DETAIL_INFO = "USER_DETAIL_INFO";
    static constexpr const char* USER_FEEDBACK_LIST = "USER_FEEDBACK_LIST";
    // Ends in DISPLAY, while the gift, activity, statistics and message keys end in DISPLAYING;
    // the name can't be derived from their pattern.
    static constexpr const char* RANKING_LIST_DISPLAY = "RANKING_LIST_DISPLAY";
    // Like USER_DATA, this takes the framework's text, so a change belongs in SharedNames.
    // RANKING_LIST_FRIEND below is a separate constant with a literal of its own.
    static constexpr const char* RANKING_LIST_INITIAL_FRIEND =
        framework::SharedNames::RANKING_LIST_INITIAL_FRIEND;
    static constexpr const char* FRIEND_UID_LIST = "FRIEND_UID_LIST";
    static constexpr const char* RANKING_LIST_GLOBAL = "RANKING_LIST_GLOBAL";
    static constexpr const char* RANKING_LIST_FRIEND = "RANKING_LIST_FRIEND";
    static constexpr const char* FRIEND_LIST = "FRIEND_LIST";
    static constexpr const char* MESSAGE_TEMPLATE = "MESSAGE_TEMPLATE";
    static constexpr const char* USER_MESSAGE_LIST_ALL = "USER_MESSAGE_LIST_ALL";
    static constexpr const char* USER_MESSAGE_LIST_FRIEND = "USER_MESSAGE_LIST_FRIEND";
    static constexpr const char* USER_MESSAGE_LIST_SYSTEM = "USER_MESSAGE_LIST_SYSTEM";
    // Has no LIST in its text, unlike the three message lists above it.
    static constexpr const char* USER_MESSAGE_DISPLAYING = "USER_MESSAGE_DISPLAYING";
    // The unusual spelling is part of the stored text, so correcting it in just one place would
    // part the writers from the readers.
    static constexpr const char* LATEST_NOT_READED_MESSAGE = "LATEST_NOT_READED_MESSAGE";
};

}  // namespace game
