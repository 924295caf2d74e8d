#pragma once

#include <string>

#include "framework/core/Value.h"

namespace framework {

// An event on the context's bus: a name and one data value, handed to listeners as it was raised.
struct BusEvent {
    std::string type;
    Value data;
};

}  // namespace framework
