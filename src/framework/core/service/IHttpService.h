#pragma once

#include "framework/core/service/IService.h"

namespace framework {

// The contract of the HTTP service: form requests to the web CGI with the default parameters, a time-out and
// replies handled in the frame loop. Its operations join with the service that implements it.
class IHttpService : public IService {};

}  // namespace framework
