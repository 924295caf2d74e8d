#pragma once

#include <optional>
#include <string>
#include <string_view>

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

    // None when the text is not a JSON object.
    static std::optional<BankReply> read(std::string_view text);
};

}  // namespace game
