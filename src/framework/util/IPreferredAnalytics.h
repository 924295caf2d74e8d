#pragma once

#include <optional>
#include <string>

#include "framework/core/Value.h"

namespace framework {

// The preferred analytics back end, an extension made for this system that some editions include: its
// shared instance's one operation.
class IPreferredAnalytics {
  public:
    virtual ~IPreferredAnalytics() = default;
    virtual void onEvent(const std::string& eventId, const std::optional<std::string>& label,
                         const Value& properties) = 0;
};

}  // namespace framework
