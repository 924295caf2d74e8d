/*
 * Holds the texts by which requests to the presentation side are named, so that the sending and
 * the receiving code share one spelling. The members are compile-time constants of a struct that
 * has no state, so no object of it is needed. Except for SHOW_TOP_TIP, which takes its text from
 * the framework, the literals repeat their constant's name exactly. Two equal literals need not
 * have the same address in C++, so these names have to be compared by content, not by pointer.
 */
#pragma once

#include "framework/core/SharedNames.h"

namespace game {

// Requests addressed to the presentation side: the popup manager, screens, pages and popups.
struct UIEventNames {
    static constexpr const char* DISPLAY_LOGIN_LOADING = "DISPLAY_LOGIN_LOADING";
    // Its counterpart above begins with DISPLAY, while the newer-tip and label-loading pairs use
    // SHOW and REMOVE, so a counterpart's name can't be derived by swapping one fixed verb.
    static constexpr const char* REMOVE_LOGIN_LOADING = "REMOVE_LOGIN_LOADING";
    static constexpr const char* ENTER_MAIN_PAGE = "ENTER_MAIN_PAGE";
    static constexpr const char* ENTER_SUB_PAGE = "ENTER_SUB_PAGE";
    static constexpr const char* SHOW_BANK_PASSWORD = "SHOW_BANK_PASSWORD";
    static constexpr const char* SHOW_BANK_POPUP = "SHOW_BANK_POPUP";
    static constexpr const char* SHOW_BANK_VIP_POPUP = "SHOW_BANK_VIP_POPUP";
    static constexpr const char* SHOW_ACT_WHEEL = "SHOW_ACT_WHEEL";
    // The daily-tasks popup's detail button of the sign-in task: the activity controller opens the sign-in.
    static constexpr const char* SHOW_ACT_DAILY_SIGN_IN = "SHOW_ACT_DAILY_SIGN_IN";
    static constexpr const char* OPEN_CREATE_ROOM_POPUP = "OPEN_CREATE_ROOM_POPUP";
    static constexpr const char* START_ENTER_ROOM = "START_ENTER_ROOM";
    static constexpr const char* ROOM_SOCKET_CLOSE = "ROOM_SOCKET_CLOSE";
    static constexpr const char* ROOM_PASSIVE_LEAVE_ROOM = "ROOM_PASSIVE_LEAVE_ROOM";
    static constexpr const char* ROOM_NETWORK_SIGNAL = "ROOM_NETWORK_SIGNAL";
    static constexpr const char* ROOM_SOCKET_CONNECTED = "ROOM_SOCKET_CONNECTED";
    static constexpr const char* ROOM_SERVER_SWITCH = "ROOM_SERVER_SWITCH";
    static constexpr const char* ROOM_SERVER_STOP = "ROOM_SERVER_STOP";
    static constexpr const char* ROOM_CLEAR_CALCULATOR = "ROOM_CLEAR_CALCULATOR";
    static constexpr const char* REMOVE_USER_INFO = "REMOVE_USER_INFO";
    static constexpr const char* CONFIRM_DEALER_INFO = "CONFIRM_DEALER_INFO";
    static constexpr const char* SHOW_DEALER_ACTION = "SHOW_DEALER_ACTION";
    static constexpr const char* SHOW_SUPER_LOTTO = "SHOW_SUPER_LOTTO";
    static constexpr const char* SHOW_NEWER_TIP = "SHOW_NEWER_TIP";
    static constexpr const char* REMOVE_NEWER_TIP = "REMOVE_NEWER_TIP";
    static constexpr const char* SHOW_LABEL_LOADING = "SHOW_LABEL_LOADING";
    static constexpr const char* REMOVE_LABEL_LOADING = "REMOVE_LABEL_LOADING";
    static constexpr const char* OPEN_DIALOG = "OPEN_DIALOG";
    static constexpr const char* OPEN_NETWORK_DIALOG = "OPEN_NETWORK_DIALOG";
    static constexpr const char* SHOW_MATCH_COUNTS_DIALOG = "SHOW_MATCH_COUNTS_DIALOG";
    // Taken from the framework's constant instead of a second literal, so framework and game code
    // can't drift apart. A change of the text belongs in SharedNames.
    static constexpr const char* SHOW_TOP_TIP = framework::SharedNames::SHOW_TOP_TIP;
    static constexpr const char* SHOW_USER_INFO = "SHOW_USER_INFO";
    static constexpr const char* REMOVE_ALL_POPUP = "REMOVE_ALL_POPUP";
    static constexpr const char* SHOW_SUPER_LOTTO_REWARD = "SHOW_SUPER_LOTTO_REWARD";
};

}  // namespace game
