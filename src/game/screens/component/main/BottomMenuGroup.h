#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"

namespace platform {
class TurnedPictures;
}

namespace game {

class DynamicHitAreaButton;

// The main screen's home bar: the play-now button on a slowly turning disc between the match-hall button
// (left) and the normal-hall button (right). It only reports which button was tapped, by an event raised on
// itself.
class BottomMenuGroup : public platform::Control {
  public:
    static constexpr const char* EVENT_PLAY_NOW = "EVENT_PLAY_NOW";
    static constexpr const char* EVENT_NORMAL_HALL = "EVENT_NORMAL_HALL";
    static constexpr const char* EVENT_MATCH_HALL = "EVENT_MATCH_HALL";
    // Radians per second of the disc.
    static constexpr double TURN_SPEED = 0.25;
    // The disc's art has this many rays, alike, round its centre: it looks the same turned by one ray.
    static constexpr int DISC_RAYS = 24;

    BottomMenuGroup();
    ~BottomMenuGroup() override;

    void setWidth(double w) override;

    DynamicHitAreaButton* playNowButton() const { return playNowButton_.get(); }
    DynamicHitAreaButton* leftButton() const { return leftButton_.get(); }
    DynamicHitAreaButton* rightButton() const { return rightButton_.get(); }
    platform::Image* turnplate() const { return playNowTurnplate_.get(); }

  protected:
    void draw() override;

  private:
    class DiscAnimation;
    std::shared_ptr<DynamicHitAreaButton> makeButton(const char* event);
    // Gives `image` a picture of its own: its atlas picture drawn once at width × height.
    void useOwnPicture(platform::Image& image, double width, double height);
    // The disc's turned pictures where the device turns pictures on the CPU, else none.
    std::unique_ptr<platform::TurnedPictures> turnedDisc() const;
    // The disc's shadow reaches 30 units past the disc on each side.
    double shadowWidth() const;
    double shadowHeight() const;
    void onAddedToStage();
    void onRemovedFromStage();

    std::shared_ptr<DynamicHitAreaButton> playNowButton_, leftButton_, rightButton_;
    std::shared_ptr<platform::Image> playNowSkin_, playNowTurnplate_, playNowTurnplateShadow_;
    std::shared_ptr<DiscAnimation> animation_;
};

}  // namespace game
