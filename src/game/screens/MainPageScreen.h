#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"

namespace platform {
class DelayedCall;
}

namespace game {

class MainMenu;

class BottomMenuGroup;
class BottomTabMenuGroup;

// The "mainPage" screen: the lobby. It holds the main menu (in its menu slot), the page container that the
// page modules fill and the two bottom bars, and runs the page protocol on the bus: the old page slides out,
// LEAVE_ and PREPARE_ are raised with the container, the new page slides in, ENTER_ follows. Created once by
// the game root, built the first time it shows, and kept for the whole run.
class MainPageScreen : public platform::Control {
  public:
    static constexpr const char* EVENT_REQUEST_LOGOUT = "EVENT_REQUEST_LOGOUT";
    static constexpr const char* MENU_CHANGE = "MENU_CHANGE";
    // Seconds the menu turns before it reports a selection.
    static constexpr double MENU_TURN_SECONDS = 0.2;

    MainPageScreen();
    ~MainPageScreen() override;

    // Turns the menu to a page; the menu raises "MENU_CHANGE" when it comes to rest. An id outside 0..6 is
    // refused.
    void selectMenuById(int menuId);

    // The slot the rotating main menu is placed in: 200 units wide, on the right. It raises "MENU_CHANGE"
    // (data: the page id as int) on itself or from a child.
    platform::Sprite* menuSlot() const { return menu_.get(); }
    platform::Control* page() const { return page_.get(); }
    BottomMenuGroup* bottomMenuGroup() const { return bottomMenuGroup_.get(); }
    BottomTabMenuGroup* bottomTabGroup() const { return bottomTabGroup_.get(); }
    int curtPageId() const { return curtPageId_; }
    int nextPageId() const { return nextPageId_; }
    // The three bus events of a page id.
    static const std::string& pageLeaveEventName(int id);
    static const std::string& pagePrepareEventName(int id);
    static const std::string& pageEnterEventName(int id);

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onMenuChange(int n);
    void onSlideOutComplete();
    void playEnterMainPageAnimation(bool withEvent);
    void autoEnterLastRoom();
    void onEnterMainPage(const framework::BusEvent& e);
    void onEnterSubPage(const framework::BusEvent& e);
    void onPlayNow();
    void onEnterNormalHall();
    void onEnterMathHall();
    void onReturnTriggerd();
    void onRequestLogout();
    void removeFromStageHandler();
    // Raises a page event with the container; a failure of a handler is logged and the switch goes on.
    void raisePageEvent(const std::string& name, const char* failurePrefix);
    void slideBar(platform::DisplayObject& bar, double y, double seconds, double delay);
    void setCurrentPageId(int id);
    double stageWidth() const;
    double stageHeight() const;

    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::Sprite> menu_;
    std::shared_ptr<BottomMenuGroup> bottomMenuGroup_;
    std::shared_ptr<BottomTabMenuGroup> bottomTabGroup_;
    std::shared_ptr<platform::Control> page_;
    std::shared_ptr<platform::DelayedCall> menuTurn_;
    std::shared_ptr<MainMenu> mainMenu_;  // the rotating menu in the menu slot
    std::shared_ptr<platform::DelayedCall> reEntry_;
    int curtPageId_ = -1;
    int nextPageId_ = -1;
    bool waitingForStage_ = false;
    bool onStage_ = false;
};

}  // namespace game
