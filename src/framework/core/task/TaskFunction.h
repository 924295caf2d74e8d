#pragma once

#include <vector>

#include "framework/core/Handler.h"
#include "framework/core/Value.h"

namespace framework {

using TaskArguments = std::vector<Value>;
// A function queued with its arguments.
using TaskFunction = Handler<void(const TaskArguments&)>;
using FrameCallback = Handler<void()>;

// The same function, ignoring arguments, keeping its identity.
inline TaskFunction withoutArguments(const FrameCallback& callback) {
    return TaskFunction(callback.id(), [callback](const TaskArguments&) { callback(); });
}

}  // namespace framework
