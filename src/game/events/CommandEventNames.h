/*
 * Gives each event name one definition, so that sender and listener can share a constant and a
 * mistyped name fails to compile instead of going unheard. The struct holds only static string
 * constants, so it has no state and needs no instance. Two texts come from the framework's shared
 * names, and the others repeat their own identifier. The texts must stay distinct, because two
 * constants with equal text would name the same event.
 */
#pragma once

#include "framework/core/SharedNames.h"

namespace game {

// Requests and notices addressed to the logic side: modules, socket clients, purchases, analytics.
struct CommandEventNames {
    // These are plain C strings, so == between two of them compares addresses; compare the text,
    // for example through std::string.
    static constexpr const char* DO_LOGIN = "DO_LOGIN";
    static constexpr const char* LOGIN_RESULT = "LOGIN_RESULT";
    // LOGOUT and USER_LOGGED_OUT are different texts, so a listener registered for one does not
    // hear the other.
    static constexpr const char* LOGOUT = "LOGOUT";
    // This name and the next are aliases of framework constants, which lets framework code use the
    // same event without including a game header. Replacing them with literals here would cut that
    // link as soon as the framework's text changed.
    static constexpr const char* USER_LOGGED_OUT = framework::SharedNames::USER_LOGGED_OUT;
    static constexpr const char* USER_LOGGED_IN = framework::SharedNames::USER_LOGGED_IN;
    // Seven pages (home, store, ranking, message, system, user info and activity) each have a
    // PREPARE, an ENTER and a LEAVE name. A new page that follows the pattern needs all three.
    static constexpr const char* PREPARE_HOME_PAGE = "PREPARE_HOME_PAGE";
    static constexpr const char* ENTER_HOME_PAGE = "ENTER_HOME_PAGE";
    static constexpr const char* LEAVE_HOME_PAGE = "LEAVE_HOME_PAGE";
    static constexpr const char* PREPARE_STORE_PAGE = "PREPARE_STORE_PAGE";
    static constexpr const char* ENTER_STORE_PAGE = "ENTER_STORE_PAGE";
    static constexpr const char* PREPARE_RANKING_PAGE = "PREPARE_RANKING_PAGE";
    static constexpr const char* ENTER_RANKING_PAGE = "ENTER_RANKING_PAGE";
    static constexpr const char* LEAVE_RANKING_PAGE = "LEAVE_RANKING_PAGE";
    static constexpr const char* PREPARE_MESSAGE_PAGE = "PREPARE_MESSAGE_PAGE";
    static constexpr const char* ENTER_MESSAGE_PAGE = "ENTER_MESSAGE_PAGE";
    static constexpr const char* PREPARE_SYSTEM_PAGE = "PREPARE_SYSTEM_PAGE";
    static constexpr const char* ENTER_SYSTEM_PAGE = "ENTER_SYSTEM_PAGE";
    static constexpr const char* PREPARE_USERINFO_PAGE = "PREPARE_USERINFO_PAGE";
    static constexpr const char* ENTER_USERINFO_PAGE = "ENTER_USERINFO_PAGE";
    static constexpr const char* PREPARE_ACTIVITY_PAGE = "PREPARE_ACTIVITY_PAGE";
    static constexpr const char* ENTER_ACTIVITY_PAGE = "ENTER_ACTIVITY_PAGE";
    // The LEAVE names of five pages stand together here; those of the home and ranking pages are
    // next to their ENTER names above.
    static constexpr const char* LEAVE_STORE_PAGE = "LEAVE_STORE_PAGE";
    static constexpr const char* LEAVE_MESSAGE_PAGE = "LEAVE_MESSAGE_PAGE";
    static constexpr const char* LEAVE_ACTIVITY_PAGE = "LEAVE_ACTIVITY_PAGE";
    static constexpr const char* LEAVE_SYSTEM_PAGE = "LEAVE_SYSTEM_PAGE";
    static constexpr const char* LEAVE_USERINFO_PAGE = "LEAVE_USERINFO_PAGE";
    // Store and system have separate names for the next sub-page, so setting it for one page does
    // not address the other.
    static constexpr const char* STORE_SET_NEXT_ENTER_SUB_PAGE = "STORE_SET_NEXT_ENTER_SUB_PAGE";
    static constexpr const char* SYSTEM_SET_NEXT_ENTER_SUB_PAGE = "SYSTEM_SET_NEXT_ENTER_SUB_PAGE";
    static constexpr const char* MODIFY_USER_INFO = "MODIFY_USER_INFO";
    static constexpr const char* USER_STAT_TIME_SCOPE_CHANGE = "USER_STAT_TIME_SCOPE_CHANGE";
    static constexpr const char* SYSTEM_SHOCK_SWITCH_CHANGE = "SYSTEM_SHOCK_SWITCH_CHANGE";
    static constexpr const char* SYSTEM_CLEAR_CACHE = "SYSTEM_CLEAR_CACHE";
    static constexpr const char* SEND_USER_FEEDBACK = "SEND_USER_FEEDBACK";
    static constexpr const char* MESSAGE_DELETE = "MESSAGE_DELETE";
    static constexpr const char* MESSAGE_I_KNOW = "MESSAGE_I_KNOW";
    // The spelling VOLUMN is part of both the identifier and the text. Code that writes the text
    // as a literal has to spell it the same way, so change all uses together or none.
    static constexpr const char* SYSTEM_VOLUMN_CHANGE = "SYSTEM_VOLUMN_CHANGE";
    static constexpr const char* SYSTEM_AUTO_SIT_DOWN_SWITCH_CHANGE = "SYSTEM_AUTO_SIT_DOWN_SWITCH_CHANGE";
    static constexpr const char* CHECK_VERSION = "CHECK_VERSION";
    // Not every name starts with the area it belongs to: the room list names have no common
    // prefix, while the match hall names below do. Selecting events by prefix would therefore miss
    // some.
    static constexpr const char* GET_ROOM_INFO_LIST = "GET_ROOM_INFO_LIST";
    static constexpr const char* SORT_ROOM_INFO_LIST = "SORT_ROOM_INFO_LIST";
    static constexpr const char* FILTER_ROOM_INFO_LIST = "FILTER_ROOM_INFO_LIST";
    static constexpr const char* SEARCH_ROOM_BY_ID = "SEARCH_ROOM_BY_ID";
    static constexpr const char* MATCH_HALL_REFRESH = "MATCH_HALL_REFRESH";
    static constexpr const char* MATCH_HALL_TAB_CHANGE = "MATCH_HALL_TAB_CHANGE";
    static constexpr const char* MATCH_HALL_ENTER_ROOM = "MATCH_HALL_ENTER_ROOM";
    static constexpr const char* PREPARE_LOGIN_ROOM = "PREPARE_LOGIN_ROOM";
    static constexpr const char* LEAVE_GAME_ROOM = "LEAVE_GAME_ROOM";
    static constexpr const char* PLAY_CARD_OPERATION = "PLAY_CARD_OPERATION";
    static constexpr const char* USER_STAND_UP = "USER_STAND_UP";
    static constexpr const char* USER_BUY_IN = "USER_BUY_IN";
    static constexpr const char* USER_CALCULATE_POKER = "USER_CALCULATE_POKER";
    static constexpr const char* ROOM_SHOW_HAND_CARD = "ROOM_SHOW_HAND_CARD";
    static constexpr const char* ROOM_SET_MAX_AWARD = "ROOM_SET_MAX_AWARD";
    static constexpr const char* ROOM_SET_BEST_POKER = "ROOM_SET_BEST_POKER";
    static constexpr const char* ROOM_CHAT_SEND_MESSAGE = "ROOM_CHAT_SEND_MESSAGE";
    static constexpr const char* ROOM_CHAT_SEND_EXPRESSION = "ROOM_CHAT_SEND_EXPRESSION";
    static constexpr const char* ROOM_GET_USER_RANKING = "ROOM_GET_USER_RANKING";
    static constexpr const char* GET_USER_HDDJ_NUMBER = "GET_USER_HDDJ_NUMBER";
    static constexpr const char* ROOM_BROADCAST_SEND_HDDJ = "ROOM_BROADCAST_SEND_HDDJ";
    // The BROADCAST and REQUEST forms of adding a friend are two separate events; sending one does
    // not trigger listeners of the other.
    static constexpr const char* ROOM_BROADCAST_ADD_FRIEND = "ROOM_BROADCAST_ADD_FRIEND";
    static constexpr const char* ROOM_REQUEST_ADD_FRIEND = "ROOM_REQUEST_ADD_FRIEND";
    // Chips for a player and chips for the dealer have separate names, although SendChipsData can
    // express both, with receiver 9 standing for the dealer.
    static constexpr const char* ROOM_BROADCAST_SEND_CHIP = "ROOM_BROADCAST_SEND_CHIP";
    static constexpr const char* ROOM_BROADCAST_SEND_DEALER_CHIP = "ROOM_BROADCAST_SEND_DEALER_CHIP";
    static constexpr const char* ROOM_USE_EXP_CARD = "ROOM_USE_EXP_CARD";
    static constexpr const char* ROOM_DEALER_CHANGE_CONFIRM = "ROOM_DEALER_CHANGE_CONFIRM";
    static constexpr const char* SUPER_LOTTO_AUTO_BUY = "SUPER_LOTTO_AUTO_BUY";
    static constexpr const char* SUPER_LOTTO_BUY_NEXT = "SUPER_LOTTO_BUY_NEXT";
    static constexpr const char* SUPER_LOTTO_CANCEL_AUTO_BUY = "SUPER_LOTTO_CANCEL_AUTO_BUY";
    static constexpr const char* ROOM_GET_USER_PROPS = "ROOM_GET_USER_PROPS";
    // This gift name stands among the room names, and the other GIFT names are at the end of the
    // list; look in both places before adding one.
    static constexpr const char* GIFT_NOTIFY_GIFT_FOR_TABLE = "GIFT_NOTIFY_GIFT_FOR_TABLE";
    static constexpr const char* ROOM_DOUBLE_LOGIN_ERROR = "ROOM_DOUBLE_LOGIN_ERROR";
    // Two similar names: this one ends in ROOM_SOCKET, while the next ends in
    // CONNECTED_DETERMINED. Mixing them up still compiles, since both are plain strings.
    static constexpr const char* ROOM_DETERMINE_ROOM_SOCKET = "ROOM_DETERMINE_ROOM_SOCKET";
    static constexpr const char* ROOM_SOCKET_CONNECTED_DETERMINED = "ROOM_SOCKET_CONNECTED_DETERMINED";
    static constexpr const char* ROOM_SOCKET_ERROR = "ROOM_SOCKET_ERROR";
    static constexpr const char* SEND_DEALER_CHIP_FAIL = "SEND_DEALER_CHIP_FAIL";
    static constexpr const char* CLOSE_ROOM_SOCKET = "CLOSE_ROOM_SOCKET";
    // The activity name is written POP_UP, but the store and gift names below use POPUP, and the
    // texts differ in the same way.
    static constexpr const char* OPEN_ACTIVITY_POP_UP = "OPEN_ACTIVITY_POP_UP";
    static constexpr const char* OPEN_STORE_POPUP = "OPEN_STORE_POPUP";
    static constexpr const char* OPEN_GIFT_POPUP = "OPEN_GIFT_POPUP";
    static constexpr const char* STORE_SWITCH_TO_CHIP_PAGE = "STORE_SWITCH_TO_CHIP_PAGE";
    static constexpr const char* STORE_MAKE_PURCHASE = "STORE_MAKE_PURCHASE";
    static constexpr const char* STORE_POPUP_TAB_CHANGE = "STORE_POPUP_TAB_CHANGE";
    static constexpr const char* MONITOR_MONEY_ORVELA_CHANGE = "MONITOR_MONEY_ORVELA_CHANGE";
    // Buying has one name for each kind of recipient (self, person or table), so code that must
    // react to every gift purchase has to listen to all three.
    static constexpr const char* GIFT_BUY_FOR_SELF = "GIFT_BUY_FOR_SELF";
    static constexpr const char* GIFT_BUY_FOR_PERSON = "GIFT_BUY_FOR_PERSON";
    static constexpr const char* GIFT_BUY_FOR_TABLE = "GIFT_BUY_FOR_TABLE";
    static constexpr const char* GIFT_TAB_CHANGE = "GIFT_TAB_CHANGE";
    static constexpr const char* GIFT_USE = "GIFT_USE";
    // Differs from GIFT_USE above: a listener for one is not reached by the other.
    static constexpr const char* GIFT_NOTIFY_GIFT_USED = "GIFT_NOTIFY_GIFT_USED";
};

}  // namespace game
