#pragma once

#include "game/entry/RalventAndroidEntryBase.h"

namespace game {

// The English Google Play edition's entry, the one the program starts: its login and purchase services and
// its ad networks.
class RalventAndroidPlayStoreEN : public RalventAndroidEntryBase {
  public:
    static constexpr const char* INMOBI_GOAL_NAME = "CUSTOM_GOALNAME_FOR_LOGIN";

    explicit RalventAndroidPlayStoreEN(platform::Application& app);

  protected:
    void onRegisterServiceProvider() override;
    // Starts the ad networks through the ad-service wrapper; a failure is the caller's to log.
    virtual void startAdNetworks();
};

}  // namespace game
