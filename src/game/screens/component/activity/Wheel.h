#pragma once

#include <array>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// The turning face of the wheel of fortune: twelve sectors of 30 degrees, each with a prize picture and the
// prize's name. The face's origin is the centre of the disc; angles run clockwise from straight up, sector i
// covering 30 i to 30 i + 30 degrees. The popup turns the face by its rotation; the face itself only builds
// and lays out its parts.
class Wheel : public platform::Control {
  public:
    static constexpr int SECTORS = 12;
    static constexpr double SECTOR_DEGREES = 30;
    static constexpr double PICTURE_RADIUS = 172;
    static constexpr double NAME_RADIUS = 220;
    static constexpr double NAME_WIDTH = 108;
    static constexpr const char* LIGHT_WEDGE = "act-wheel-turn-light";
    static constexpr const char* DARK_WEDGE = "act-wheel-turn-dark";
    static constexpr const char* PICTURE_PREFIX = "act-wheel-reward-";
    static constexpr const char* NAMES_KEY = "ACTIVITY.ACT_WHEEL_REWARD_ARR";

    // Builds every part at once.
    Wheel();

    // The prize id of each sector, clockwise from straight up; each id of 1 to 12 occurs once.
    static constexpr std::array<int, SECTORS> rewardOrderMapping{1, 9, 4, 8, 11, 3, 2, 6, 10, 7, 5, 12};
    // The first sector showing `rewardId`, or -1 when no sector does.
    static int sectorOf(int rewardId);
    // The middle of sector i, in degrees clockwise from straight up.
    static double sectorMiddle(int sector) { return SECTOR_DEGREES / 2 + SECTOR_DEGREES * sector; }

    // Each sector's prize picture and name label, in sector order.
    std::array<std::shared_ptr<platform::Image>, SECTORS> rewardVec;
    std::array<std::shared_ptr<platform::Label>, SECTORS> rewardTextVec;
    // The flattened layer of wedges and pictures, under the labels.
    platform::Sprite& pictureLayer() const { return *pictures_; }

  protected:
    // Centres every name label on its anchor point.
    void draw() override;

  private:
    std::shared_ptr<platform::Sprite> pictures_;
};

}  // namespace game
