#pragma once

namespace framework {

// A controller without display, initialized once.
class IModule {
  public:
    virtual ~IModule() = default;
    virtual void initialize() = 0;
};

}  // namespace framework
