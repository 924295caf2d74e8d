#pragma once

#include <string>
#include <vector>

#include "platform/extension/ExtensionContext.h"

namespace platform {

// The desktop side of the ad-network starter: no ad network runs on the desktop, so each call only notes
// that it was made (never its secret key).
class AdServiceDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.adservice";

    AdServiceDesktop();
    // The names of the calls made, in order.
    const std::vector<std::string>& callsMade() const { return calls_; }

  private:
    std::vector<std::string> calls_;
};

}  // namespace platform
