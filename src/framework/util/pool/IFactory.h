#pragma once

#include <memory>
#include <typeinfo>

namespace framework::pool {

template <typename T>
class IFactory {
  public:
    virtual ~IFactory() = default;
    // A new object, or nullptr.
    virtual std::shared_ptr<T> create() = 0;
    // The class of the objects it makes.
    virtual const std::type_info& objectClass() const = 0;
};

}  // namespace framework::pool
