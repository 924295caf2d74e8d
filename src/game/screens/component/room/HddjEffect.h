#pragma once

#include <string>

#include "game/data/room/HddjData.h"
#include "platform/geom/Point.h"

namespace game {

// An interactive prop thrown from one seat at another: its icon flies for 1 s from the sender's seat to
// the receiver's (straight, in an arc with three turns, or straight and aimed, by prop), then lands as a
// frame run of the atlas "room-hd" played once over the receiver's seat with the prop's sound. The icon in
// flight and the landing run are named after the two seats, so that a new throw between the same two seats
// in the same direction replaces the earlier one.
class HddjEffect {
  public:
    static constexpr int PROP_COUNT = 12;
    static constexpr double FLIGHT_SECONDS = 1;
    static constexpr double ICON_SCALE = 0.6;
    static constexpr double LANDING_SCALE = 1.15;
    static constexpr const char* ICON_NAME = "HDDJ_ICON";
    static constexpr const char* CLIP_NAME = "HDDJ_MC";

    enum class Flight { Straight, Arc, Aimed };

    // What a prop does, by id 1 to 12. Landing and pivot in design units; `centredPivot` puts the
    // landing run's pivot at its centre instead.
    struct Kind {
        const char* sound;
        double landingX, landingY;
        Flight flight;
        bool centredPivot;
        double pivotX, pivotY;
    };
    // None for an id outside 1..12.
    static const Kind* kind(int hddjId);

    // "HDDJ_ICON" / "HDDJ_MC" followed by the sender's seat id, "_" and the receiver's.
    static std::string iconName(int sendSeatId, int receiveSeatId);
    static std::string clipName(int sendSeatId, int receiveSeatId);
    // The bearing from `from` to `to` in degrees clockwise from straight up: 90 to the right, 0 straight
    // up, −90 to the left, −180 straight down.
    static double getRotation(platform::Point from, platform::Point to);
    // The top of an arc from `start` to `landing`: halfway across, above the vertical midpoint by a quarter
    // of the horizontal distance.
    static platform::Point arcApex(platform::Point start, platform::Point landing);

    // Plays a throw; a prop id outside 1..12 or a seat that is not at the table shows nothing. Counts one
    // prop use for the daily tasks.
    static void startHddj(const HddjData& data);
};

}  // namespace game
