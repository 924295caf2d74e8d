#pragma once

#include "platform/ui/Control.h"

namespace game {

// The newest events' icon on the home page, with a NEW mark while the login reply says there is news.
class NewestIcon : public platform::Control {};

}  // namespace game
