#include "game/screens/component/home/BankAmount.h"

#include <algorithm>
#include <cmath>

#include "game/util/UserDataUtil.h"

namespace game {

long long BankAmount::maximumOf(const framework::Value& balance) {
    const std::optional<double> number = UserDataUtil::leadingNumber(balance);
    if (!number || !std::isfinite(*number) || *number <= 0) {
        return 0;
    }
    return static_cast<long long>(std::floor(std::min(*number, 9.0e18)));
}

std::string BankAmount::text(long long amount) {
    return std::to_string(amount);
}

void BankAmount::setMaximum(long long maximum) {
    maximum_ = std::max(0LL, maximum);
    setPosition(0);
}

void BankAmount::setPosition(double position) {
    const double p = std::clamp(position, 0.0, 100.0);
    // Whole numbers up to 2^53 stay exact in the product; the last step keeps the end exactly the maximum.
    amount_ =
        p >= 100 ? maximum_ : static_cast<long long>(std::floor(static_cast<double>(maximum_) * p / 100));
    if (amount_ != 0) {
        toSend_ = amount_;
    }
}

}  // namespace game
