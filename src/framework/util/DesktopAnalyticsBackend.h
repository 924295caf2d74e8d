#pragma once

#include "framework/util/IAnalyticsBackend.h"

namespace framework {

// The analytics back end of desktop runs: supported, and it sends and writes nothing.
class DesktopAnalyticsBackend : public IAnalyticsBackend {
  public:
    bool isSupported() override { return true; }
    void setVersion(const std::string&) override {}
    void setUserId(const std::string&) override {}
    void setGender(Gender) override {}
    void startSession(const std::string&) override {}
    void endSession() override {}
    void logEvent(const std::string&, const Value&) override {}
};

}  // namespace framework
