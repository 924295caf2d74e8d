#include "game/module/HomeModule.h"

#include <cmath>
#include <limits>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/IHttpService.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/home/HomePage.h"
#include "game/util/UserDataUtil.h"
#include "platform/ui/Control.h"

namespace game {

using framework::Value;

HomeModule::HomeModule() = default;

HomeModule::~HomeModule() {
    framework::detachOwner(this);
}

void HomeModule::initialize() {
    homePage_ = std::make_shared<HomePage>();
    if (auto* bus = context()) {
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              framework::FrameworkContext::Listener(this, &HomeModule::onUserLoggedIn));
        bus->addEventListener(CommandEventNames::PREPARE_HOME_PAGE,
                              framework::FrameworkContext::Listener(this, &HomeModule::onPrepareHomePage));
    }
}

void HomeModule::onPrepareHomePage(const framework::BusEvent& e) {
    if (auto container = e.data.as<platform::Control>()) {
        container->addChild(homePage_);
    } else {
        logger().error("PREPARE_HOME_PAGE without a page container");
    }
}

void HomeModule::onUserLoggedIn(const framework::BusEvent&) {
    bankRetryTimes_ = 0;
    requestBank();
}

void HomeModule::requestBank() {
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    // One handler for the reply, the failure and the time-out; a time-out (no text at all) ends the query.
    http->POST(
        Value::record({{"mod", "mobileBank"}, {"act", "bankClick"}}),
        [this](const framework::HttpReply& reply) { onBankResult(&reply); },
        [this](const Value& error) { onBankResult(nullptr, error); }, [] {});
}

void HomeModule::onBankResult(const framework::HttpReply* reply, const Value& failure) {
    const std::optional<Value> parsed = reply ? reply->json() : std::nullopt;
    if (parsed && parsed->isRecord()) {
        const Value user = userData();
        if (!user.isRecord()) {
            return;
        }
        const Value& money = (*parsed)["bankmoney"];
        const auto number = UserDataUtil::leadingNumber(money);
        user.set("bank_money", number ? *number : std::numeric_limits<double>::quiet_NaN());
        user.set("bank_password",
                 (*parsed)["tag"].asNumber(UserDataUtil::leadingNumber((*parsed)["tag"]).value_or(0)) == 1);
        user.set("bank_token", (*parsed)["token"]);
        return;
    }
    const int tried = bankRetryTimes_++;
    // What went wrong, never the reply itself: it may hold the bank token.
    const Value& type = failure["type"];
    const std::string why = reply ? (parsed ? "the reply is no JSON object" : "the reply is no JSON")
                            : failure.isRecord()
                                ? "the request failed " + (type.isText() ? type.asText() : "")
                                : "no reply";
    logger().error("bank query failed:", why);
    if (tried < MAX_BANK_RETRIES) {
        requestBank();
    }
}

}  // namespace game
