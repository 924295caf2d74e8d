/*
 * Spreads work over frames. One frame event walks a list of callbacks, and two of these belong to
 * the executor itself: the call-later countdown and the task pass. Both are registered when work
 * arrives and take themselves off the list when they find none left. A call-later that falls due
 * becomes a simple task in the queue, so it can still run in the same frame's task pass. The first
 * pass needs initialize before it, which supplies the clock and the budget.
 */
#include "framework/core/task/TaskExecutor.h"

#include <algorithm>
#include <cmath>

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Logger.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "platform/app/Application.h"

namespace framework {

TaskExecutor::TaskExecutor()
    : simpleTaskPool_(std::make_unique<pool::SimpleClassFactory<SimpleTask>>(), 0, 10),
      callLaterPool_(std::make_unique<pool::SimpleClassFactory<CallLaterTask>>(), 0, 8),
      callLaterHandler_(this, &TaskExecutor::onCallLater),
      taskPass_(this, &TaskExecutor::onTaskPass),
      logger_(Logger::getLogger<TaskExecutor>()) {}

TaskExecutor::~TaskExecutor() {
    // The application may be gone before the executor, so its pointer is compared with the current
    // application before it is used.
    if (app_ && frameListener_ && platform::Application::current() == app_) {
        app_->removeEventListener(frameListener_);
    }
}

TaskExecutor& TaskExecutor::instance() {
    return Singleton::getInstance<TaskExecutor>();
}

void TaskExecutor::initialize(platform::Application& app, OrvelaInternal) {
    // A second call first drops the earlier listener; otherwise the frame pass would run twice for
    // one frame.
    if (app_ && frameListener_) {
        app_->removeEventListener(frameListener_);
    }
    app_ = &app;
    stopWatch_.setClock(&app.clock());
    frameListener_ = app.addEventListener(
        platform::Event::ENTER_FRAME, [this](platform::Event&) { onEnterFrame(); }, this, 100);
    // At 60 frames a second this is 1000 / 120 = 8.33, rounded down to 8 milliseconds.
    budget_ = static_cast<unsigned>(std::floor(1000.0 / (2.0 * app.frameRate())));
}

std::string TaskExecutor::printableName(const std::string& name) {
    // A task's name may carry request parameters (session keys among them): only its head is shown.
    const std::size_t cut = std::min(name.find('('), std::size_t{40});
    // Without a bracket, find gives the largest size value and the limit of 40 applies;
    // "load(id=7)" is cut at 4, leaving "load".
    return name.substr(0, cut);
}

void TaskExecutor::addTask(std::shared_ptr<ITask> task) {
    if (!task) {
        return;
    }
    // The task being run has already left the queue, so adding it again during its own step queues
    // it once more.
    if (std::find(queue_.begin(), queue_.end(), task) == queue_.end()) {
        queue_.push_back(std::move(task));
    }
    addEnterframeCallback(taskPass_);
}

void TaskExecutor::addSimpleCommand(std::string name, TaskFunction func, bool unique, TaskArguments args) {
    if (unique) {
        for (const auto& queued : queue_) {
            auto simple = std::dynamic_pointer_cast<SimpleTask>(queued);
            if (simple && simple->function() == func) {
                return;
            }
        }
    }
    auto task = simpleTaskPool_.retrive();
    task->fill(std::move(name), std::move(func), std::move(args));
    queue_.push_back(std::move(task));
    addEnterframeCallback(taskPass_);
}

bool TaskExecutor::isRegistered(const FrameCallback& func) const {
    return std::find(frameCallbacks_.begin(), frameCallbacks_.end(), func) != frameCallbacks_.end();
}

void TaskExecutor::addEnterframeCallback(FrameCallback func) {
    if (!func || isRegistered(func)) {
        return;
    }
    // The countdown goes to the front so that functions falling due are queued before this frame's
    // task pass.
    if (func == callLaterHandler_) {
        frameCallbacks_.insert(frameCallbacks_.begin(), std::move(func));
        if (walking_) {
            ++walkIndex_;  // in front of the walk: first called in the next frame
        }
    } else {
        frameCallbacks_.push_back(std::move(func));
    }
}

void TaskExecutor::removeEnterframeCallback(const FrameCallback& func) {
    auto it = std::find(frameCallbacks_.begin(), frameCallbacks_.end(), func);
    if (it == frameCallbacks_.end()) {
        return;
    }
    const long index = it - frameCallbacks_.begin();
    frameCallbacks_.erase(it);
    // Erasing at or before the walk's position moves the later entries down by one. At position 2,
    // removing index 1 or 2 sets the position to 1, and the loop's increment then reaches the
    // entry that was at 3.
    if (walking_ && index <= walkIndex_) {
        --walkIndex_;
    }
}

bool TaskExecutor::hasEnterframeCallback(const FrameCallback& func) const {
    return isRegistered(func);
}

void TaskExecutor::removeEnterframeCallbacksOf(const void* owner) {
    for (long i = static_cast<long>(frameCallbacks_.size()) - 1; i >= 0; --i) {
        // Going from the back, an erase moves no entry still to be checked. Passing the executor
        // itself removes nothing, so its own two callbacks stay.
        if (frameCallbacks_[i].owner() == owner && owner != this) {
            removeEnterframeCallback(FrameCallback(frameCallbacks_[i]));
        }
    }
}

void TaskExecutor::callLater(TaskFunction func, int framesDelay, TaskArguments args) {
    auto request = callLaterPool_.retrive();
    request->frames = framesDelay;
    request->func = std::move(func);
    request->args = std::move(args);
    callLaters_.push_back(std::move(request));
    addEnterframeCallback(callLaterHandler_);
}

void TaskExecutor::onEnterFrame() {
    calledThisFrame_.clear();
    walking_ = true;
    for (walkIndex_ = 0; walkIndex_ < static_cast<long>(frameCallbacks_.size()); ++walkIndex_) {
        // A copy, because the callback may remove itself or add others, which changes the vector
        // under a reference.
        FrameCallback callback = frameCallbacks_[walkIndex_];
        // A callback removed and added again during the walk stands at the back; its recorded id
        // prevents a second call in this frame.
        if (std::find(calledThisFrame_.begin(), calledThisFrame_.end(), callback.id()) !=
            calledThisFrame_.end()) {
            continue;
        }
        calledThisFrame_.push_back(callback.id());
        try {
            callback();
        } catch (const std::exception& e) {
            logger_->debug("enter frame callback failed", e);
        } catch (...) {
            logger_->debug("enter frame callback failed");
        }
    }
    walking_ = false;
    walkIndex_ = -1;
}

void TaskExecutor::onCallLater() {
    for (std::size_t i = 0; i < callLaters_.size();) {
        auto request = callLaters_[i];
        // Delays of 1, 0 or less fall due at the first countdown; a delay of 3 goes 2, 1, 0 and
        // falls due at the third.
        if (--request->frames <= 0) {
            if (request->func) {
                addSimpleCommand("CallLater", request->func, true, request->args);
            }
            callLaters_.erase(callLaters_.begin() + static_cast<long>(i));
            callLaterPool_.recycle(std::move(request));
        } else {
            ++i;
        }
    }
    if (callLaters_.empty()) {
        removeEnterframeCallback(callLaterHandler_);
    }
}

void TaskExecutor::onTaskPass() {
    // The last task may have finished just as the budget ran out, so an empty queue alone does not
    // mean that nothing is left to clear.
    if (!current_ && queue_.empty()) {
        removeEnterframeCallback(taskPass_);
        return;
    }
    stopWatch_.startAndRecord();
    double elapsed = 0;
    // A stop (a quit, SIGTERM) ends the pass: the queue waits while the loop ends.
    while (elapsed < budget_ && !(app_ && app_->stopRequested())) {
        if (current_ && current_->isFinished()) {
            if (auto simple = std::dynamic_pointer_cast<SimpleTask>(current_)) {
                simpleTaskPool_.recycle(std::move(simple));
            }
            current_.reset();
        } else if (current_ && current_->isWaiting()) {
            return;  // the next frame's pass asks again
        } else if (current_) {
            try {
                current_->execute();
            } catch (const std::exception& e) {
                logger_->error("task failed and is dropped:", printableName(current_->name()), e);
                current_.reset();
            } catch (...) {
                logger_->error("task failed and is dropped:", printableName(current_->name()));
                current_.reset();
            }
            // Time is read after a step, so a long step is not cut short; an unfinished task stays
            // current and goes on in the next frame.
            elapsed = stopWatch_.recordTimePast();
        } else {
            if (queue_.empty()) {
                removeEnterframeCallback(taskPass_);
                return;
            }
            current_ = std::move(queue_.front());
            queue_.pop_front();
        }
    }
}

}  // namespace framework
