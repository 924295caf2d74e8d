#pragma once

#include <functional>

#include "framework/util/pool/IFactory.h"

namespace framework::pool {

// Makes objects with a function, which must make exactly T (the pool takes back only T).
template <typename T>
class SimpleFunctionFactory : public IFactory<T> {
  public:
    explicit SimpleFunctionFactory(std::function<std::shared_ptr<T>()> factoryFunction)
        : factoryFunction_(std::move(factoryFunction)) {}

    std::shared_ptr<T> create() override { return factoryFunction_ ? factoryFunction_() : nullptr; }
    const std::type_info& objectClass() const override { return typeid(T); }

  private:
    std::function<std::shared_ptr<T>()> factoryFunction_;
};

}  // namespace framework::pool
