#pragma once

#include "framework/core/SharedNames.h"

namespace game {

// The keys of the encrypted local store. These texts are stored on the device and bind across
// versions; the dotted ones differ from their constant names.
struct CookieKeys {
    static constexpr const char* LOGIN_TYPE = "LOGIN.TYPE";
    static constexpr const char* VOLUMN = "SYSTEM.VOLUMN";
    static constexpr const char* SHOCK_SWITCH = "SYSTEM.SHOCK_SWITCH";
    static constexpr const char* AUTO_SIT_DOWN = "FUNCTION.AUTO_SIT_DOWN_SWITCH";
    static constexpr const char* ROOM_LIST_MODE = "HALL.ROOM_LIST_MODE";
    static constexpr const char* AUTO_BUY_IN = "ROOM.AUTO_BUY_IN";
    static constexpr const char* ROOM_LIST_FAST = "ROOM_LIST_FAST";
    static constexpr const char* ROOM_LIST_NORMAL = "ROOM_LIST_NORMAL";
    static constexpr const char* ROOM_LIST_NINE_PLAYER = "ROOM_LIST_NINE_PLAYER";
    static constexpr const char* ROOM_LIST_FIVE_PLAYER = "ROOM_LIST_FIVE_PLAYER";
    static constexpr const char* ROOM_LIST_TWO_PLAYER = "ROOM_LIST_TWO_PLAYER";
    static constexpr const char* ROOM_LIST_HIDE_FULL_ROOM = "ROOM_LIST_HIDE_FULL_ROOM";
    static constexpr const char* ROOM_LIST_HIDE_EMPTY_ROOM = "ROOM_LIST_HIDE_EMPTY_ROOM";
    static constexpr const char* INSTALLED_VERSION = framework::SharedNames::INSTALLED_VERSION;
    static constexpr const char* NEWER_TIP_FINISHED_IDS = "NEWER_TIP_FINISHED_IDS";
    static constexpr const char* TO_HIGH_LEVEL_TABLE = "TO_HIGH_LEVEL_TABLE";
    static constexpr const char* PURCHASED_RECEIPT = "PURCHASED_RECEIPT";
    static constexpr const char* PURCHASING_PRODUCT = "PURCHASING_PRODUCT";
    static constexpr const char* LOGIN_OAUTH_DATA_QQ = "LOGIN.OAUTH_DATA.QQ";
    static constexpr const char* LOGIN_OAUTH_DATA_RENREN = "LOGIN.OAUTH_DATA.RENREN";
    static constexpr const char* LOGIN_OAUTH_DATA_SINA_WEIBO = "LOGIN.OAUTH_DATA.SINA_WEIBO";
    // Per account (the name followed directly by the uid in decimal): the push token the web CGI last
    // accepted and the installed version at that moment.
    static constexpr const char* PUSH_NOTIFICATION_TOKEN = "PUSH_NOTIFICATION_TOKEN";
    static constexpr const char* PUSH_NOTIFICATION_TOKEN_VERSION = "PUSH_NOTIFICATION_TOKEN_VERSION";
    // Daily task counters: the counting day, the accounts seen that day, and per account (the name
    // followed directly by the uid in decimal) each counter.
    static constexpr const char* REPORTER_RECORD_DATE = "REPORTER_RECORD_DATE";
    static constexpr const char* REPORTER_USED_UIDS = "REPORTER_USED_UIDS";
    static constexpr const char* REPORTER_CURRENT_WIN_COUNT = "REPORTER_CURRENT_WIN_COUNT";
    static constexpr const char* REPORTER_MAX_WIN_COUNT = "REPORTER_MAX_WIN_COUNT";
    static constexpr const char* REPORTER_SENIOR_WIN_COUNT = "REPORTER_SENIOR_WIN_COUNT";
    static constexpr const char* REPORTER_SENIOR_LOSE_COUNT = "REPORTER_SENIOR_LOSE_COUNT";
    static constexpr const char* REPORTER_MAX_WIN_CHIPS = "REPORTER_MAX_WIN_CHIPS";
    static constexpr const char* REPORTER_USE_PROP_COUNT = "REPORTER_USE_PROP_COUNT";
    static constexpr const char* REPORTER_IS_NEED_REPORTE = "REPORTER_IS_NEED_REPORTE";
};

}  // namespace game
