#pragma once

#include "framework/core/task/ITask.h"
#include "framework/core/task/TaskFunction.h"
#include "framework/util/pool/IRecyclable.h"

namespace framework {

// A one-shot task: calls its function with its arguments once. It counts as finished even when the call
// fails (the failure still reaches the executor).
class SimpleTask : public ITask, public pool::IRecyclable {
  public:
    void fill(std::string name, TaskFunction func, TaskArguments args);
    void execute() override;
    bool isFinished() const override { return finished_; }
    std::string name() const override { return name_; }
    void recycle() override;
    const TaskFunction& function() const { return func_; }

  private:
    TaskFunction func_;
    TaskArguments args_;
    std::string name_;
    bool finished_ = false;
};

}  // namespace framework
