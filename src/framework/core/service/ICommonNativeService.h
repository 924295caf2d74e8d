#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of the device's native side: identity, network state, vibration, the native dialog, push
// registration. Its operations join with the service that implements it.
class ICommonNativeService : public IService {};

}  // namespace framework
