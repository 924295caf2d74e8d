#include "game/screens/component/activity/DailySignInIcon.h"
