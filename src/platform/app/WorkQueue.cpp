/*
 * Passes jobs from post to one worker thread and their completions back through a poll hook. The
 * mutex guards both lists and the stop flag, while the work and completions themselves run
 * unlocked.
 */
#include "platform/app/WorkQueue.h"

#include "platform/app/Application.h"
#include "platform/util/Guard.h"

namespace platform {
WorkQueue::WorkQueue(Application& app) : app_(app) {
    pollHook_ = app_.addPollHook([this] { deliverCompletions(); });
    worker_ = std::thread([this] { workerLoop(); });
}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker uses the mutex and both lists, so it must have ended before the members are
    // destroyed.
    worker_.join();
    app_.removePollHook(pollHook_);
}

void WorkQueue::post(std::function<void()> work, std::function<void()> done) {
    // Changed without the lock, so post must be called on the thread that runs deliverCompletions.
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
    }
    wake_.notify_one();
}

void WorkQueue::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Checked before the jobs, so stopping leaves the rest of the queue unrun.
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job.work) {
            try {
                job.work();
            } catch (...) {
                // The completion still comes: the work's owner finds what it left undone.
            }
        }
        ++worksRun_;
        std::lock_guard lock(mutex_);
        completions_.push_back(std::move(job.done));
    }
}

void WorkQueue::deliverCompletions() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets a completion call post without deadlocking on the mutex.
        ready.swap(completions_);
    }
    for (auto& done : ready) {
        --pending_;
        if (done) {
            guarded("WorkQueue.completion", done);
        }
    }
}

}  // namespace platform
