/*
 * Checks three static helpers with fixed inputs and no shared state: which addresses a login may
 * be posted to, which number is read from a balance value, and which avatar strings count as
 * built-in.
 */
#include <gtest/gtest.h>

#include "game/module/login/LoginServiceBase.h"
#include "game/util/UserDataUtil.h"

using framework::Value;
using game::LoginServiceBase;
using game::UserDataUtil;

TEST(LoginExchange, PostsOnlyToHttpsOrToLoopback) {
    struct Case {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://login.example.com/ulmaroen/mobile.php", true},
        {"HTTPS://login.example.com/", true},
        {"http://127.0.0.1:8080/ulmaroen/mobile.php", true},
        {"http://localhost/x", true},
        {"http://[::1]:90/x", true},
        {"http://login.example.com/ulmaroen/mobile.php", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://user@127.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"", false},
        {"https://", false},
    };
    // The address is streamed into the check so that a failure names its row; the eleven rows
    // share one source line.
    for (const Case& c : cases) {
        EXPECT_EQ(LoginServiceBase::isAcceptedLoginAddress(c.url), c.accepted) << c.url;
    }
}

TEST(LoginExchange, ReadsTheLeadingNumberOfABalance) {
    EXPECT_EQ(UserDataUtil::leadingNumber(Value(500)), 500);
    EXPECT_EQ(UserDataUtil::leadingNumber(Value("500")), 500);
    EXPECT_EQ(UserDataUtil::leadingNumber(Value("12.5 chips")), 12.5);
    EXPECT_EQ(UserDataUtil::leadingNumber(Value("-3")), -3);
    // From here the result must test as false: text without a leading number, a lone point, an
    // empty value, and a boolean, which is not read as 1.
    EXPECT_FALSE(UserDataUtil::leadingNumber(Value("none")));
    EXPECT_FALSE(UserDataUtil::leadingNumber(Value(".")));
    EXPECT_FALSE(UserDataUtil::leadingNumber(Value()));
    EXPECT_FALSE(UserDataUtil::leadingNumber(Value(true)));
}

TEST(LoginExchange, TellsBuiltInAvatarsFromPhotoAddresses) {
    EXPECT_TRUE(UserDataUtil::isBuiltInAvatar("3"));
    // Five digits still count and six do not, so the length limit lies between these two inputs.
    EXPECT_TRUE(UserDataUtil::isBuiltInAvatar("12345"));
    EXPECT_FALSE(UserDataUtil::isBuiltInAvatar("123456"));
    EXPECT_FALSE(UserDataUtil::isBuiltInAvatar("http://127.0.0.1/p.jpg"));
    EXPECT_FALSE(UserDataUtil::isBuiltInAvatar(""));
}
