#pragma once

#include <memory>
#include <vector>

namespace platform {

class Control;

// Controls that were invalidated wait here until the application validates them, once a frame before it
// renders: parents before their children, and controls invalidated while the queue runs in the same pass.
class ValidationQueue {
  public:
    void add(const std::shared_ptr<Control>& control);
    // Validates everything queued. Returns the number of validations run.
    int validateAll();
    bool isValidating() const { return validating_; }
    int size() const { return static_cast<int>(queue_.size()); }

  private:
    std::vector<std::weak_ptr<Control>> queue_;
    bool validating_ = false;
};

}  // namespace platform
