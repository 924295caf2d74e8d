/*
 * Pays rewards into the account store and has them announced, and turns whole amounts into
 * comma-grouped text and back.
 */
#include "support/Rewards.h"

#include <cctype>

#include "support/WebCgiServer.h"

namespace testsupport {

AccountStore::Account credit(WebCgiServer& web, AccountStore& accounts, int uid, double chips,
                             int experience) {
    const AccountStore::Account after = accounts.update(uid, [&](AccountStore::Account& account) {
        account.money += chips;
        account.experience += experience;
    });
    web.announceLater(uid);
    return after;
}

std::string grouped(long long amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    // Working from the right keeps the positions still to come unshifted: 1234567 gets a comma at
    // 4, then at 1. A comma is never put at 0, so 123 stays as it is.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return amount < 0 ? "-" + digits : digits;
}

long long firstAmount(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    long long amount = 0;
    // The bound is checked before each digit, so the amount stays below 10^13 and cannot overflow.
    for (; at < text.size() && amount < 1'000'000'000'000LL; ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (std::isdigit(c)) {
            amount = amount * 10 + (c - '0');
        } else if (c != ',') {
            break;
        }
    }
    return amount;
}

}  // namespace testsupport
