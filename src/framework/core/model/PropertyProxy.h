#pragma once

#include <string>
#include <vector>

#include "framework/core/Handler.h"
#include "framework/core/Record.h"

namespace framework {

// A record whose every field write is announced: after a field is stored, each change callback is called
// with the proxy and the field's name, also when the new value equals the old one. Readers read it as they
// read any record.
class PropertyProxy : public Record {
  public:
    using ChangeCallback = Handler<void(PropertyProxy&, const std::string&)>;

    PropertyProxy() = default;

    void set(const std::string& name, Value value) override;
    // Adds a callback unless an equal one is there.
    void addChangeCallback(ChangeCallback callback);
    void removeChangeCallback(const ChangeCallback& callback);
    std::size_t changeCallbackCount() const { return callbacks_.size(); }

  private:
    std::vector<ChangeCallback> callbacks_;
};

}  // namespace framework
