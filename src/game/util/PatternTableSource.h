#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace game {

class SevenCardPatterns;

// Where the best-hand evaluator takes its pattern table from. The table costs some tens of milliseconds
// to build, which must not land on a frame mid-game: the start-up has it built on a worker thread of its
// own, and the evaluator answers the long way until the table is handed over. Without that start, the
// table is built where the evaluator first runs in bulk (see wanted()).
class PatternTableSource {
  public:
    static PatternTableSource& instance();

    PatternTableSource() = default;
    PatternTableSource(const PatternTableSource&) = delete;
    PatternTableSource& operator=(const PatternTableSource&) = delete;
    // Waits for a build under way.
    ~PatternTableSource();

    // Starts the build on a worker thread, once; a later call, or one after the table was built, does
    // nothing. When no thread can be started the table is left to wanted().
    void buildInBackground();
    // Whether a build was started (on the worker or by wanted()).
    bool started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    // The built table, or null while it is not (being built, not asked for, or failed).
    const SevenCardPatterns* ready() const { return ready_.load(std::memory_order_acquire); }
    // The table now: waits for the worker's build, or builds it here when none was started. Null when it
    // could not be placed (logged once).
    const SevenCardPatterns* wanted();

  private:
    // Builds the table and hands it over; on the worker or the caller's thread. It logs nothing.
    void build();

    std::mutex mutex_;  // guards started_ and worker_
    bool started_ = false;
    std::thread worker_;
    std::unique_ptr<const SevenCardPatterns> table_;  // written once, by build()
    std::atomic<const SevenCardPatterns*> ready_{nullptr};
};

}  // namespace game
