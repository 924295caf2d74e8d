#include "game/screens/component/activity/ActivityPage.h"
