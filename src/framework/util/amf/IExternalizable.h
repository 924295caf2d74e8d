#pragma once

#include "platform/net/ByteArray.h"

namespace framework {

// A typed record that writes its own body into an object file, in place of the named fields of a record.
class IExternalizable {
  public:
    virtual ~IExternalizable() = default;
    virtual void writeExternal(platform::ByteArray& output) const = 0;
    // Reads the body at the input's position. A short body raises ByteArrayEndError; a body that does not
    // hold together raises std::runtime_error. Either way the whole read answers none.
    virtual void readExternal(platform::ByteArray& input) = 0;
};

}  // namespace framework
