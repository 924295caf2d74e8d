#pragma once

namespace game {

// The outcomes of a login, carried by "LOGIN_RESULT".
struct LoginResultTypes {
    static constexpr const char* SUCCESS = "SUCCESS";
    static constexpr const char* SERVER_STOP = "SERVER_STOP";
    static constexpr const char* SERVER_ERROR = "SERVER_ERROR";
    static constexpr const char* PROVIDER_ERROR = "PROVIDER_ERROR";
};

}  // namespace game
