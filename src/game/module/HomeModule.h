#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"

namespace game {

class HomePage;

// The home page's controller: owns the one home page, hands it to the main screen's page container at
// "PREPARE_HOME_PAGE", and at every login asks the bank for the player's bank state.
class HomeModule : public framework::ModuleBase, public framework::IModule {
  public:
    // Repeats of a failed bank query after the first request.
    static constexpr int MAX_BANK_RETRIES = 3;

    HomeModule();
    ~HomeModule() override;
    void initialize() override;

    const std::shared_ptr<HomePage>& homePage() const { return homePage_; }

  private:
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepareHomePage(const framework::BusEvent& e);
    void requestBank();
    // The reply, or none with the failure (a record for a failed transfer, none for a forced cancel).
    void onBankResult(const framework::HttpReply* reply, const framework::Value& failure = {});

    std::shared_ptr<HomePage> homePage_;
    int bankRetryTimes_ = 0;
};

}  // namespace game
