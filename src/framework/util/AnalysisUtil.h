#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/OrvelaInternal.h"
#include "framework/core/Value.h"
#include "framework/util/IAnalyticsBackend.h"
#include "framework/util/IPreferredAnalytics.h"

namespace framework {

// The one door to the outside analytics service. `init` picks the back end once (the preferred one when
// present, else the standard one); the session runs from each "USER_LOGGED_IN" to the next
// "USER_LOGGED_OUT"; purchases and successful logins carry a snapshot of the player's profile. Reports never
// fail for the caller.
class AnalysisUtil {
  public:
    static void init();
    static void onEvent(const std::string& eventId, const std::optional<std::string>& label = std::nullopt,
                        Value properties = {});

    static void onUserLoggedIn(const BusEvent& event);
    static void onUserLoggedOut(const BusEvent& event);

    static bool initialized() { return state().initialized; }

    // The back ends this build has: none preferred, and the desktop sink as the standard one. The entry
    // (or a test) may set others before `init`.
    static void setPreferredBackend(std::shared_ptr<IPreferredAnalytics> backend);
    static void setStandardBackend(std::shared_ptr<IAnalyticsBackend> backend);
    // Back to the build's back ends, not initialized (test harness only).
    static void reset(OrvelaInternal);

    // The profile properties of a login record, with the friend count of the ranking list.
    static void addProfileProperties(Record& properties, const Value& userData, const Value& friendList);

  private:
    struct State {
        std::shared_ptr<IPreferredAnalytics> preferred;
        std::shared_ptr<IAnalyticsBackend> standard;
        bool preferredFound = false;
        bool standardFound = false;
        bool initialized = false;
    };
    static State& state();
};

}  // namespace framework
