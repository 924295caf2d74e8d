#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of in-app purchases of the store. Its operations join with the service that implements it.
class IPurchaseService : public IService {};

}  // namespace framework
