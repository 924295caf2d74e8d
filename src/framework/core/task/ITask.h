#pragma once

#include <string>

namespace framework {

// A queued task: `execute` does one step and is called again until the task reports finished.
class ITask {
  public:
    virtual ~ITask() = default;
    virtual void execute() = 0;
    virtual bool isFinished() const = 0;
    // True while the task waits for work elsewhere (a worker thread) before its next step: the frame's
    // task pass ends there, and the tasks behind it wait their turn as they would behind a long step.
    virtual bool isWaiting() const { return false; }
    // For diagnosis. It may hold request parameters: never log it in full.
    virtual std::string name() const = 0;
};

}  // namespace framework
