#pragma once

#include "platform/ui/Control.h"

namespace game {

// The activity menu page: the player's nick over the list of server activities.
class ActivityPage : public platform::Control {};

}  // namespace game
