#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of persistent settings in the encrypted local store. Its operations join with the service that
// implements it.
class ICookieService : public IService {};

}  // namespace framework
