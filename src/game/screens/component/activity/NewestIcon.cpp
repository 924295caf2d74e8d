#include "game/screens/component/activity/NewestIcon.h"
