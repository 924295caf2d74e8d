#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of XML files and pictures fetched by address, cached on disk and pictures in memory. Its
// operations join with the service that implements it.
class IRemoteCacheService : public IService {};

}  // namespace framework
