#include <gtest/gtest.h>

#include <string>

#include "framework/core/FrameworkEventTypes.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"

TEST(NameTables, TextsWhoseConstantNamesDiffer) {
    const std::pair<std::string, std::string> cases[] = {
        {game::ModelKeys::LOTTO_BUY_FAIL, "BUY_LOTTO_FAIL"},
        {game::ModelKeys::USER_DATA, "USER_DATA"},
        {game::CookieKeys::LOGIN_TYPE, "LOGIN.TYPE"},
        {game::CookieKeys::VOLUMN, "SYSTEM.VOLUMN"},
        {game::CookieKeys::AUTO_SIT_DOWN, "FUNCTION.AUTO_SIT_DOWN_SWITCH"},
        {game::CookieKeys::AUTO_BUY_IN, "ROOM.AUTO_BUY_IN"},
        {game::CookieKeys::LOGIN_OAUTH_DATA_SINA_WEIBO, "LOGIN.OAUTH_DATA.SINA_WEIBO"},
        {game::CommandEventNames::PREPARE_LOGIN_ROOM, "PREPARE_LOGIN_ROOM"},
        {game::UIEventNames::SHOW_TOP_TIP, "SHOW_TOP_TIP"},
        {framework::FrameworkEventTypes::DAY_PASSED, "FrameworkEventTypes.DAY_PASSED"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value, text);
    }
}
