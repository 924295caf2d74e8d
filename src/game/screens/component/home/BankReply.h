#pragma once

#include <optional>
#include <string>

#include "framework/core/service/HttpReply.h"

namespace game {

// The web CGI's reply to a bank call (open, save, draw, password check), read from its JSON text: the
// outcome `tag`, the bank `token` and the balance `bankmoney`. A reply of any shape reads without a throw:
// a tag that is not a whole number (or a text holding one) reads as NO_TAG, a balance that does not read
// as a number is absent.
struct BankReply {
    static constexpr int NO_TAG = -1000;

    int tag = NO_TAG;
    std::optional<std::string> token;
    std::optional<double> bankMoney;

    // None when the reply is not a JSON object.
    static std::optional<BankReply> read(const framework::HttpReply& reply);
};

}  // namespace game
