// libFuzzer entry: arbitrary bytes as a reply of the web CGI, read by every reader of web replies the client
// has: the JSON reader the web calls share, the login reply completed into the user record, the bank reply
// of the bank popups, and the bank reply as the home page reads it at login.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/Value.h"
#include "game/module/login/LoginServiceBase.h"
#include "game/screens/component/home/BankReply.h"
#include "game/util/JsonValue.h"
#include "game/util/UserDataUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto reply = game::JsonValue::parse(text); reply && reply->isRecord()) {
        const framework::Value& record = *reply;
        game::UserDataUtil::leadingNumber(record["uid"]);
        game::UserDataUtil::leadingNumber(record["bankmoney"]);
        game::UserDataUtil::leadingNumber(record["tag"]);
        game::UserDataUtil::text(record["CGI_ROOT"]);
        game::LoginServiceBase::completeUserRecord(record);
        record.toString();
    }
    game::BankReply::read(text);
    return 0;
}
