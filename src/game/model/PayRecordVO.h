#pragma once

#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"

namespace game {

// One purchase of the purchase history, from one JSON object of the server's reply. A field is taken only
// when the reply's value is present and not 0, false or ""; numbers read texts as numbers; times are Unix
// seconds. A number not taken stays NaN, a text empty and a time absent.
class PayRecordVO {
  public:
    static std::shared_ptr<PayRecordVO> fromJson(const framework::Value& object);

    std::string appOrderId;
    double buyMoney = NAN;
    double buyOrvela = NAN;
    std::string detail;
    double money = NAN;
    std::optional<std::time_t> buyTime;
    std::optional<std::time_t> settleTime;
    std::optional<std::time_t> refundTime;
    std::string status;
};

using PayRecordVOPtr = std::shared_ptr<PayRecordVO>;

}  // namespace game
