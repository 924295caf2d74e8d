#pragma once

#include <functional>
#include <string>

#include "framework/core/task/ITask.h"

namespace framework {

// The task that delivers a long reply: it holds its place in the executor's queue, so replies keep the
// order in which they completed, and waits there (ending each frame's task pass) until a worker has read
// the reply or the request no longer wants it; then one step delivers it.
class HttpReplyTask : public ITask {
  public:
    // `deliver` hands the reply to its request; `wanted` tells whether the request still waits for it.
    HttpReplyTask(std::string name, std::function<void()> deliver, std::function<bool()> wanted);

    // The worker has read the reply (called on the frame thread).
    void markRead() { read_ = true; }

    void execute() override;
    bool isFinished() const override { return finished_; }
    bool isWaiting() const override;
    std::string name() const override { return name_; }

  private:
    std::string name_;
    std::function<void()> deliver_;
    std::function<bool()> wanted_;
    bool read_ = false;
    bool finished_ = false;
};

}  // namespace framework
