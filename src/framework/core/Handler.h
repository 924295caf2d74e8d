#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace framework {

// Who registered a callback and which function it is. Two ids are equal when they name the same function
// bound to the same object: the same member function on the same object, the same free function, or
// copies of one callable.
struct HandlerId {
    const void* owner = nullptr;
    const std::type_info* kind = nullptr;
    std::array<unsigned char, 16> key{};

    bool operator==(const HandlerId& other) const {
        return owner == other.owner && key == other.key &&
               (kind == other.kind || (kind && other.kind && *kind == *other.kind));
    }
};

namespace detail {
struct UniqueCallable {};
inline std::uint64_t nextHandlerSerial() {
    static std::atomic<std::uint64_t> serial{1};
    return serial++;
}
}  // namespace detail

template <typename Signature>
class Handler;

// A callback with an identity, so that a registration can be found again and an owner can drop all it
// registered. Made from a member function and its object, a free function, or any callable and its owner.
template <typename R, typename... Args>
class Handler<R(Args...)> {
  public:
    Handler() = default;

    // `method` bound to `object`; equal to every other binding of that method to that object.
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M C::*> Handler(C* object, M C::*method)
        : fn_([object, method](Args... args) -> R {
              return std::invoke(method, object, std::forward<Args>(args)...);
          }) {
        static_assert(sizeof(method) <= sizeof(HandlerId::key), "member pointer too wide");
        id_.owner = object;
        id_.kind = &typeid(M C::*);
        std::memcpy(id_.key.data(), &method, sizeof(method));
    }

    // A free function; equal to every other handler of the same function.
    Handler(R (*function)(Args...)) : fn_(function) {
        id_.kind = &typeid(function);
        std::memcpy(id_.key.data(), &function, sizeof(function));
    }

    // Any callable registered by `owner`; equal only to copies of this handler.
    template <typename F>
    requires std::is_invocable_r_v<R, F&, Args...> Handler(const void* owner, F&& callable)
        : fn_(std::forward<F>(callable)) {
        id_.owner = owner;
        id_.kind = &typeid(detail::UniqueCallable);
        const std::uint64_t serial = detail::nextHandlerSerial();
        std::memcpy(id_.key.data(), &serial, sizeof(serial));
    }

    // A callable that takes over an existing identity (an adapter of another handler).
    template <typename F>
    Handler(HandlerId id, F&& callable) : fn_(std::forward<F>(callable)), id_(id) {}

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    const HandlerId& id() const { return id_; }
    const void* owner() const { return id_.owner; }
    bool operator==(const Handler& other) const { return id_ == other.id_; }

  private:
    std::function<R(Args...)> fn_;
    HandlerId id_;
};

}  // namespace framework
