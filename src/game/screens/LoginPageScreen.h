#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform {
class Sprite;
}

namespace game {

class DynamicHitAreaButton;

// The "loginPage" screen: the game's artwork and one button per login way (Facebook, guest); a press asks
// the login controller to log in that way. Created once by the game root and built the first time it
// shows.
class LoginPageScreen : public platform::Control {
  public:
    static constexpr double BUTTON_WIDTH = 236;
    static constexpr double BUTTON_HEIGHT = 63;
    static constexpr double BUTTON_GAP = 32;
    // The button row's slide up from the stage's bottom edge.
    static constexpr double ENTRY_SECONDS = 0.6;

    LoginPageScreen();
    ~LoginPageScreen() override;

    // The button of a login type, or none.
    DynamicHitAreaButton* buttonOf(const std::string& loginType) const;
    platform::Sprite* buttonRow() const { return buttonRow_.get(); }
    // The full-stage background, while the screen is on the stage.
    platform::DisplayObject* background() const { return background_.get(); }
    // Where the row rests once it has slid in.
    double buttonRowY() const { return rowY_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onInitializeComplete();
    void armEntrance();
    void playButtonEntry();
    void onTransitionStart();
    void onTransitionComplete();
    void onAddedToStage();
    void onRemovedFromStage();
    void makeBackground();
    void onBackKey();
    std::shared_ptr<DynamicHitAreaButton> makeButton(const std::string& labelKey, const std::string& skin,
                                                     const std::string& icon, const std::string& loginType,
                                                     const std::string& analyticsEvent);

    std::shared_ptr<platform::Sprite> pictures_;
    std::shared_ptr<platform::Sprite> buttonRow_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::DisplayObject> cardFan_;
    std::shared_ptr<platform::DisplayObject> logo_;
    std::shared_ptr<platform::DisplayObject> leftIcon_;
    std::shared_ptr<platform::DisplayObject> rightIcon_;
    std::map<std::string, std::shared_ptr<DynamicHitAreaButton>> buttons_;
    std::shared_ptr<DynamicHitAreaButton> facebookButton_;
    std::shared_ptr<DynamicHitAreaButton> guestButton_;
    double rowY_ = 0;
    bool startupComplete_ = false;
    bool armed_ = false;
};

}  // namespace game
