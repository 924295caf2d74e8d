#pragma once

namespace framework::pool {

// An object that clears its own state when it is given back to a pool.
class IRecyclable {
  public:
    virtual ~IRecyclable() = default;
    virtual void recycle() = 0;
};

}  // namespace framework::pool
