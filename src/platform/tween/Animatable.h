#pragma once

namespace platform {

// Anything the juggler moves forward in time.
class Animatable {
  public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A finished animatable is dropped by the juggler after the step in which it finished.
    virtual bool isComplete() const { return false; }
};

}  // namespace platform
