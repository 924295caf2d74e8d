#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/task/CallLaterTask.h"
#include "framework/core/task/ITask.h"
#include "framework/core/task/SimpleTask.h"
#include "framework/core/task/TaskFunction.h"
#include "framework/util/ILogger.h"
#include "framework/util/StopWatch.h"
#include "framework/util/pool/ObjectPool.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class Application;
}

namespace framework {

// The frame-driven scheduler. Each frame it calls its per-frame callbacks once: the call-later countdown
// first, then the views' callbacks and the task pass in registration order. The task pass runs queued
// tasks first in, first out for at most the budget: half a frame at the frame rate of initialization.
class TaskExecutor {
  public:
    TaskExecutor();
    ~TaskExecutor();

    static TaskExecutor& instance();

    // Hooks the application's frame event at priority 100 and fixes the budget.
    void initialize(platform::Application& app, OrvelaInternal);

    // Queues the task unless it already waits in the queue.
    void addTask(std::shared_ptr<ITask> task);
    // Queues func(args) as a one-shot task. With `unique`, nothing is queued while a simple task with the
    // same function waits in the queue.
    void addSimpleCommand(std::string name, TaskFunction func, bool unique = true, TaskArguments args = {});
    void addSimpleCommand(std::string name, const FrameCallback& func, bool unique = true) {
        addSimpleCommand(std::move(name), withoutArguments(func), unique);
    }

    void addEnterframeCallback(FrameCallback func);
    void removeEnterframeCallback(const FrameCallback& func);
    bool hasEnterframeCallback(const FrameCallback& func) const;
    // Removes every per-frame callback that `owner` registered.
    void removeEnterframeCallbacksOf(const void* owner);

    // Queues func(args) `framesDelay` frames from now (the next frame for 0 or less). Every call is a new
    // request; a due function that already waits in the queue is dropped with its arguments.
    void callLater(TaskFunction func, int framesDelay = 1, TaskArguments args = {});
    void callLater(const FrameCallback& func, int framesDelay = 1) {
        callLater(withoutArguments(func), framesDelay);
    }

    unsigned budget() const { return budget_; }
    std::size_t queuedTaskCount() const { return queue_.size(); }
    std::size_t enterframeCallbackCount() const { return frameCallbacks_.size(); }

    // The frame pass; the frame event runs it.
    void onEnterFrame();

  private:
    void onCallLater();
    void onTaskPass();
    bool isRegistered(const FrameCallback& func) const;
    static std::string printableName(const std::string& name);

    std::deque<std::shared_ptr<ITask>> queue_;
    std::shared_ptr<ITask> current_;
    unsigned budget_ = 0;
    std::vector<FrameCallback> frameCallbacks_;
    std::vector<std::shared_ptr<CallLaterTask>> callLaters_;
    StopWatch stopWatch_;
    pool::ObjectPool<SimpleTask> simpleTaskPool_;
    pool::ObjectPool<CallLaterTask> callLaterPool_;
    FrameCallback callLaterHandler_;
    FrameCallback taskPass_;
    // The frame walk: the position it stands at, and the callbacks already called in this frame.
    long walkIndex_ = -1;
    bool walking_ = false;
    std::vector<HandlerId> calledThisFrame_;
    platform::Application* app_ = nullptr;
    platform::ListenerId frameListener_ = 0;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
