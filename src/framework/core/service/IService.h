#pragma once

namespace framework {

// What every service chosen through a provider fulfils.
class IService {
  public:
    virtual ~IService() = default;
    // Called once, after the provider has configured the new service.
    virtual void initialize() {}
};

}  // namespace framework
