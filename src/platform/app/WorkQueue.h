#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class Application;

// Blocking work taken off the frame thread: jobs run one after another on one background thread of their
// own, and each job's completion is handed back on the frame thread, from a poll hook of the application,
// in the order the jobs were posted. A job's work touches only what the job owns (no logging, no app
// state); what it makes reaches the frame thread through the completion.
//
// Destroying the queue lets a job under way end, drops the jobs not begun and the completions not yet
// delivered (their functions are destroyed on the frame thread, never called).
class WorkQueue {
  public:
    explicit WorkQueue(Application& app);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // `work` runs on the worker; then `done` (when given) runs on the frame thread inside a guard. A work
    // that throws counts as done.
    void post(std::function<void()> work, std::function<void()> done = {});

    // Jobs posted and not yet handed back.
    std::size_t pendingCount() const { return pending_; }
    // How many works this queue has run on its worker: tests tell by it that work left the frame thread.
    long worksRun() const { return worksRun_.load(); }

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };

    void workerLoop();
    void deliverCompletions();

    Application& app_;
    int pollHook_ = 0;
    std::size_t pending_ = 0;
    std::atomic<long> worksRun_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::function<void()>> completions_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
