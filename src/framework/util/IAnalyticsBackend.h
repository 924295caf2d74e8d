#pragma once

#include <string>

#include "framework/core/Value.h"

namespace framework {

// The standard analytics back end: the published extension of the outside analytics service, as the
// analytics bridge calls it.
class IAnalyticsBackend {
  public:
    enum class Gender { Male, Female };

    virtual ~IAnalyticsBackend() = default;
    virtual bool isSupported() = 0;
    virtual void setVersion(const std::string& version) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void setGender(Gender gender) = 0;
    virtual void startSession(const std::string& apiKey) = 0;
    virtual void endSession() = 0;
    // `properties` is a record, or none when the event has none.
    virtual void logEvent(const std::string& eventId, const Value& properties) = 0;
};

}  // namespace framework
