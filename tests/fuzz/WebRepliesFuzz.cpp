// libFuzzer entry: arbitrary bytes as a reply of the web CGI, read by every reader of web replies the client
// has: the reading every reply gets once (JSON or XML), the login reply completed into the user record, the
// bank reply of the bank popups, and the bank reply as the home page reads it at login.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "game/module/login/LoginServiceBase.h"
#include "game/screens/component/home/BankReply.h"
#include "game/util/UserDataUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const framework::HttpReply answer(std::string(reinterpret_cast<const char*>(data), size));
    answer.read();
    answer.jsonWithExactIntegers();
    answer.memberOrder();
    if (const auto& reply = answer.json(); reply && reply->isRecord()) {
        const framework::Value& record = *reply;
        game::UserDataUtil::leadingNumber(record["uid"]);
        game::UserDataUtil::leadingNumber(record["bankmoney"]);
        game::UserDataUtil::leadingNumber(record["tag"]);
        game::UserDataUtil::text(record["CGI_ROOT"]);
        game::LoginServiceBase::completeUserRecord(record);
        record.toString();
    }
    game::BankReply::read(answer);
    return 0;
}
