#pragma once

#include "framework/core/service/ICommonNativeService.h"

namespace framework {

// The native-device service of platforms with no native side of their own.
class DefaultCommonNativeService : public ICommonNativeService {};

}  // namespace framework
