#pragma once

#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/ILoginService.h"

namespace game {

class LabelLoading;

// The login controller: publishes the login types, logs in automatically at start-up with the type the
// player used last, runs the login the login screen asks for, shows the login's loading overlay, moves to
// the main screen after a success, keeps `totalMoney` of the user record, and logs out (also when the
// servers announce that they have stopped).
class LoginModule : public framework::ModuleBase, public framework::IModule {
  public:
    // Frames between a successful login and the main screen, and frames per second of the success report.
    static constexpr int MAIN_PAGE_DELAY_FRAMES = 30;
    static constexpr int SUCCESS_REPORT_SECONDS = 20;

    LoginModule();
    ~LoginModule() override;

    void initialize() override;

    // The service of that login type, or none.
    std::shared_ptr<framework::ILoginService> findService(const std::string& id) const;
    // The loading overlay (none before its first use).
    const std::shared_ptr<LabelLoading>& loading() const { return loading_; }

  private:
    void onInitializeComplete(const framework::BusEvent& e);
    void onDoLogin(const framework::BusEvent& e);
    void onDisplayLoginLoading(const framework::BusEvent& e);
    void onRemoveLoginLoading(const framework::BusEvent& e);
    void onLoginResult(const framework::BusEvent& e);
    void onUserLoggedIn(const framework::BusEvent& e);
    void onLogout(const framework::BusEvent& e);
    void onServerStop(const framework::BusEvent& e);
    void onBalanceChange(const framework::Value& value);

    void setEditableFlags(const framework::ILoginService& service);
    void enterMainPage(long generation);
    void logout();
    void raise(const char* name, framework::Value data = {});
    std::string storedLoginType() const;

    framework::List services_;
    std::shared_ptr<LabelLoading> loading_;
    // The provider of the login that runs or ran last.
    std::weak_ptr<framework::ILoginService> loggingIn_;
    // Counts logins and logouts: a delayed step of an older one does nothing.
    long generation_ = 0;
};

}  // namespace game
