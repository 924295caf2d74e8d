/*
 * Contract of a pool that hands out objects and takes them back, with an adjustable limit on those
 * held.
 */
#pragma once

#include <memory>

namespace framework::pool {

template <typename T>
class IObjectPool {
  public:
    virtual ~IObjectPool() = default;
    virtual std::shared_ptr<T> retrive() = 0;
    virtual void recycle(std::shared_ptr<T> object) = 0;
    virtual int maxObjectHolden() const = 0;
    virtual void setMaxObjectHolden(int maximum) = 0;
};

}  // namespace framework::pool
