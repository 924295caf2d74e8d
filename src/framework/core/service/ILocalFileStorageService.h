#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of object files and XML files in the application and storage folders. Its operations join with
// the service that implements it.
class ILocalFileStorageService : public IService {};

}  // namespace framework
