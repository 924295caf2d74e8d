/*
 * Holds a function with its arguments and runs it once; the finished flag is set before the call,
 * so a throw still leaves the task finished.
 */
#include "framework/core/task/SimpleTask.h"

namespace framework {

void SimpleTask::fill(std::string name, TaskFunction func, TaskArguments args) {
    name_ = std::move(name);
    func_ = std::move(func);
    args_ = std::move(args);
    finished_ = false;
}

void SimpleTask::execute() {
    finished_ = true;
    if (func_) {
        func_(args_);
    }
}

void SimpleTask::recycle() {
    func_ = {};
    args_.clear();
    name_.clear();
    finished_ = false;
}

}  // namespace framework
