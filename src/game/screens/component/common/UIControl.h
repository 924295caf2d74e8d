#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Stage.h"

namespace game {

struct LoginSuccData;
class PromptUpdate;
class SuperLottoReward;
class UserCrash;
class UserInfoPopUp;

// Turns bus requests into dialogs, notices and popups laid over the screens, and closes the top-most modal
// popup by its kind for the back key, a tap on its overlay and logout.
class UIControl {
  public:
    static UIControl& instance();
    // The popups it made (none before their first use).
    UserInfoPopUp* userInfoPopUp() const { return userInfoPopUp_.get(); }
    UserCrash* userCrash() const { return userCrash_.get(); }
    SuperLottoReward* superLottoRewardPopUp() const { return superLottoReward_.get(); }
    void initialize(platform::Stage& s);
    // Closes the top-most modal popup by its kind; false when there was none.
    bool removeTopPopup();
    void removeAllPopup();

    ~UIControl();

  private:
    void closeByKind(platform::DisplayObject* popUp);
    void onOpenDialog(const framework::BusEvent& e);
    void onOpenNetworkDialog(const framework::BusEvent& e);
    void onShowMatchCountsDialog(const framework::BusEvent& e);
    void onShowTopTip(const framework::BusEvent& e);
    void onRemoveAllPopup(const framework::BusEvent& e);
    void onCheckVersion(const framework::BusEvent& e);
    void onUserLoggedIn(const framework::BusEvent& e);
    void onStageTouch(platform::TouchEvent& e);
    void onShowUserInfo(const framework::BusEvent& e);
    void onShowSuperLottoReward(const framework::BusEvent& e);
    void onRoomLoginSucc(const std::shared_ptr<LoginSuccData>& login);
    SuperLottoReward& superLottoReward();

    platform::Stage* stage_ = nullptr;
    // The stage again, to find out at teardown whether the touch listener on it is still there to remove.
    std::weak_ptr<platform::DisplayObject> stageRef_;
    TouchHelper touchHelper_;
    std::shared_ptr<UserInfoPopUp> userInfoPopUp_;
    std::shared_ptr<UserCrash> userCrash_;
    std::shared_ptr<SuperLottoReward> superLottoReward_;
};

}  // namespace game
