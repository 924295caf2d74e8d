#pragma once

#include <cstdint>

#include "framework/core/task/TaskFunction.h"
#include "framework/util/pool/IRecyclable.h"

namespace framework {

// A pending call-later request: the frames left, the function and its arguments.
class CallLaterTask : public pool::IRecyclable {
  public:
    void recycle() override {
        frames = 0;
        func = {};
        args.clear();
    }

    std::int32_t frames = 0;
    TaskFunction func;
    TaskArguments args;
};

}  // namespace framework
