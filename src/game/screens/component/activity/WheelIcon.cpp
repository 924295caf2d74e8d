#include "game/screens/component/activity/WheelIcon.h"
