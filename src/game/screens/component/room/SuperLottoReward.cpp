#include "game/screens/component/room/SuperLottoReward.h"

#include <nlohmann/json.hpp>

#include "framework/core/Record.h"
#include "framework/core/service/ServiceLocator.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

framework::Value toValue(const nlohmann::json& json) {
    if (json.is_object()) {
        auto record = std::make_shared<framework::Record>();
        for (const auto& [key, item] : json.items()) {
            record->set(key, toValue(item));
        }
        return framework::Value(record);
    }
    if (json.is_array()) {
        framework::List items;
        for (const auto& item : json) {
            items.push_back(toValue(item));
        }
        return framework::Value(std::move(items));
    }
    if (json.is_boolean()) {
        return framework::Value(json.get<bool>());
    }
    if (json.is_number()) {
        return framework::Value(json.get<double>());
    }
    if (json.is_string()) {
        return framework::Value(json.get<std::string>());
    }
    return {};
}

}  // namespace

void SuperLottoReward::show(const framework::Value& value) {
    if (value.isNone()) {
        return;
    }
    if (auto vo = value.as<SuperLottoVO>()) {
        prize_ = *vo;
    } else {
        prize_ = SuperLottoVO::fromValue(value);
    }
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

std::optional<framework::Value> SuperLottoReward::prizeOfReply(const std::string& text) {
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object() || !reply.contains("ret") || !reply["ret"].is_number() ||
        reply["ret"].get<double>() != 1) {
        return std::nullopt;
    }
    const auto lottery = reply.find("lottery");
    if (lottery == reply.end() || !lottery->is_array() || lottery->empty() || !lottery->front().is_object()) {
        return std::nullopt;
    }
    return toValue(lottery->front());
}

void SuperLottoReward::autoReward() {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    http->POST(framework::Value::record({{"mod", "duojindao"}, {"act", "getUserReward"}}),
               [weak](const std::string& text) {
                   auto self = weak.lock();
                   if (auto prize = prizeOfReply(text); self && prize) {
                       static_cast<SuperLottoReward&>(*self).show(*prize);
                   }
               });
}

}  // namespace game
