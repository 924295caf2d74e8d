#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of one login provider (guest, Facebook). Its operations join with the service that implements
// it.
class ILoginService : public IService {};

}  // namespace framework
