#pragma once

#include "platform/extension/ExtensionContext.h"

namespace platform {

// The desktop side of vibration: "isSupported" answers false (the device cannot shake) and "vibrate"
// (milliseconds) notes the request and makes the picture's edges glow for that long (AttentionGlow).
class VibrationDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.vibration";

    VibrationDesktop();
    double lastVibrationMs() const { return lastMs_; }
    // Every "vibrate" of the process so far, over all contexts, and the length of the last one.
    static int vibrationsRequested();
    static double lastRequestedMs();

  private:
    double lastMs_ = 0;
};

}  // namespace platform
