#pragma once

#include "framework/core/Value.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace game {

// The bankruptcy-relief popup: it watches "ROOM_USER_CRASH_DATA" (without an immediate call) and opens
// itself with each record written there.
class UserCrash : public DefaultPopUp {
  public:
    UserCrash();
    ~UserCrash() override;

    // Starts watching; a popup is held by a shared pointer before it can add itself to the popup manager.
    static std::shared_ptr<UserCrash> create();
    const framework::Value& crashData() const { return data_; }

  private:
    void onCrashData(const framework::Value& value);
    framework::Value data_;
};

}  // namespace game
