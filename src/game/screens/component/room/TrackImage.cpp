/*
 * Keeps the width it is given and takes no touches.
 */
#include "game/screens/component/room/TrackImage.h"

namespace game {

TrackImage::TrackImage(double width) : width_(width) {
    setTouchable(false);
}

TrackImage::~TrackImage() = default;

}  // namespace game
