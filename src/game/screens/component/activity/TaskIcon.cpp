#include "game/screens/component/activity/TaskIcon.h"
