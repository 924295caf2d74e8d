#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"

namespace game {

// The flag icon a room view shows for its record, taken from the shared per-flag pools and given back to
// them: a record whose display flag equals the last one's keeps the icon shown; flag 1 (or no record) shows
// none.
class RoomFlagIcon {
  public:
    RoomFlagIcon() = default;
    RoomFlagIcon(const RoomFlagIcon&) = delete;
    RoomFlagIcon& operator=(const RoomFlagIcon&) = delete;
    ~RoomFlagIcon();

    // The display flag of a record (1 without one).
    static int displayFlagOf(const framework::Value& record);

    // Follows a change of record from `previous` to `next`, adding a new icon to `parent`.
    void follow(platform::DisplayObjectContainer& parent, const framework::Value& previous,
                const framework::Value& next);
    // Gives the icon back to its pool.
    void drop();

    platform::Image* image() const { return icon_.get(); }
    // The flag of the icon shown, 1 without one.
    int flag() const { return flag_; }

  private:
    std::shared_ptr<platform::Image> icon_;
    int flag_ = 1;
};

}  // namespace game
