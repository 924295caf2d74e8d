#pragma once

#include "platform/extension/ExtensionContext.h"

namespace platform {

// The desktop side of vibration: "isSupported" answers false and "vibrate" (milliseconds) only notes the
// request.
class VibrationDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.vibration";

    VibrationDesktop();
    double lastVibrationMs() const { return lastMs_; }

  private:
    double lastMs_ = 0;
};

}  // namespace platform
