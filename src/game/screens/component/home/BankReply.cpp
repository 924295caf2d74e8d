#include "game/screens/component/home/BankReply.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// A member that reads as a number: a JSON number, or a text that is one number and nothing else.
std::optional<double> numberOf(const nlohmann::json& reply, const char* member) {
    const auto it = reply.find(member);
    if (it == reply.end()) {
        return std::nullopt;
    }
    if (it->is_number()) {
        return it->get<double>();
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0') {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BankReply> BankReply::read(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    BankReply reply;
    if (const auto tag = numberOf(json, "tag");
        tag && std::trunc(*tag) == *tag && std::abs(*tag) <= std::numeric_limits<int>::max()) {
        reply.tag = static_cast<int>(*tag);
    }
    if (const auto token = json.find("token"); token != json.end() && token->is_string()) {
        reply.token = token->get<std::string>();
    }
    if (const auto balance = numberOf(json, "bankmoney"); balance && std::isfinite(*balance)) {
        reply.bankMoney = *balance;
    }
    return reply;
}

}  // namespace game
