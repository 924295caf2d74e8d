#pragma once

namespace game {

// The login type ids: each is a login service's id, its configuration entry and the value kept in the
// cookie "LOGIN.TYPE".
struct LoginTypes {
    static constexpr const char* LOGIN_TYPE_GUEST = "LOGIN_TYPE_GUEST";
    static constexpr const char* LOGIN_TYPE_FACEBOOK = "LOGIN_TYPE_FACEBOOK";
};

}  // namespace game
