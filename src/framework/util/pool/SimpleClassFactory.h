#pragma once

#include <tuple>

#include "framework/util/pool/IFactory.h"

namespace framework::pool {

// Makes instances of T with the constructor arguments given here (at most 10; more make nothing).
template <typename T, typename... Args>
class SimpleClassFactory : public IFactory<T> {
  public:
    explicit SimpleClassFactory(Args... args) : args_(std::move(args)...) {}

    std::shared_ptr<T> create() override {
        if constexpr (sizeof...(Args) > 10) {
            return nullptr;
        } else {
            return std::apply([](const Args&... a) { return std::make_shared<T>(a...); }, args_);
        }
    }
    const std::type_info& objectClass() const override { return typeid(T); }

  private:
    std::tuple<Args...> args_;
};

}  // namespace framework::pool
