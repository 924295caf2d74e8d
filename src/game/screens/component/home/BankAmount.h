#pragma once

#include <string>

#include "framework/core/Value.h"

namespace game {

// The amount a bank slider chooses: a whole number from 0 to the balance the tab draws from, and which of
// the min, max and confirm buttons that leaves usable. A balance that is not a number counts as 0.
class BankAmount {
  public:
    // The balance as a maximum: a number (or a text beginning with one) cut down to a whole number, at
    // least 0; anything else 0.
    static long long maximumOf(const framework::Value& balance);
    // A whole number in plain decimal, never in exponent form.
    static std::string text(long long amount);

    // A new maximum puts the slider back at 0.
    void setMaximum(long long maximum);
    // Slider position 0..100.
    void setPosition(double position);

    long long maximum() const { return maximum_; }
    long long amount() const { return amount_; }
    // The last non-zero amount.
    long long amountToSend() const { return toSend_; }
    bool minEnabled() const { return amount_ != 0; }
    bool confirmEnabled() const { return amount_ != 0; }
    bool maxEnabled() const { return amount_ != maximum_; }

  private:
    long long maximum_ = 0;
    long long amount_ = 0;
    long long toSend_ = 0;
};

}  // namespace game
