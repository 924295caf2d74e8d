/*
 * Drives the shared TaskExecutor frame by frame on a headless app with a manual clock, so that
 * time passes only when a test says so. The fixture binds the executor to a new app for each test;
 * tests then queue delayed calls, tasks or frame callbacks and step frames. Steps and calls append
 * to a log, whose order is what gets checked. The cases cover the time budget, merging, failures,
 * changes during a frame and stopping on a signal.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/task/TaskExecutor.h"
#include "platform/app/StopSignals.h"
#include "support/HeadlessApp.h"

using namespace framework;

namespace {

// A task of several steps, each taking `stepMs` on the manual clock; it can fail at one step.
class StepTask : public ITask {
  public:
    // The clock and log are held by reference and have to outlive the task. The default failAt of
    // -1 never matches, since steps count from 1.
    StepTask(platform::ManualClock& clock, std::vector<std::string>& log, std::string name, int steps,
             double stepMs, int failAt = -1)
        : clock_(clock), log_(log), name_(std::move(name)), steps_(steps), stepMs_(stepMs), failAt_(failAt) {}
    void execute() override {
        ++done_;
        clock_.advance(stepMs_);
        // Logged before the possible throw, so the failing step appears in the log as well.
        log_.push_back(name_ + std::to_string(done_));
        if (done_ == failAt_) {
            throw std::runtime_error("step failed");
        }
    }
    bool isFinished() const override { return done_ >= steps_; }
    std::string name() const override { return name_; }

  private:
    platform::ManualClock& clock_;
    std::vector<std::string>& log_;
    std::string name_;
    int steps_, done_ = 0;
    double stepMs_;
    int failAt_;
};

struct ExecutorFixture : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    TaskExecutor& executor = TaskExecutor::instance();
    std::vector<std::string> log;
    // The executor is a singleton, so it has to be initialized again to leave the previous test's
    // app behind.
    ExecutorFixture() { executor.initialize(headless.app, InternalTestAccess::key()); }
    platform::ManualClock& clock() { return headless.driver.backend().manualClock(); }
    void frame() { headless.driver.step(); }
    // A string argument is logged with its quotes, as f:"a", and a number without them, as f:0.
    void record(const TaskArguments& args) { log.push_back("f:" + (args.empty() ? "" : args[0].toString())); }
    // Each call builds a new object, yet the executor treats them as the same function because the
    // owner and method are equal. The merging tests depend on this.
    TaskFunction f() { return {this, &ExecutorFixture::record}; }
};

TEST_F(ExecutorFixture, BudgetIsHalfAFrameOfTheRateAtInitialization) {
    EXPECT_EQ(executor.budget(), 8u);
    // Half of the frame time in whole milliseconds, rounded down: 1000 / 24 / 2 = 20.8 gives 20,
    // and 1000 / 52 / 2 = 9.6 gives 9.
    const std::pair<int, unsigned> rates[] = {{24, 20}, {30, 16}, {52, 9}, {60, 8}};
    for (auto [rate, budget] : rates) {
        headless.app.setFrameRate(rate);
        // The budget is worked out during initialization, so a new frame rate is only picked up by
        // initializing again.
        executor.initialize(headless.app, InternalTestAccess::key());
        EXPECT_EQ(executor.budget(), budget) << rate;
    }
    EXPECT_EQ(executor.enterframeCallbackCount(), 0u);  // an empty executor has nothing to call
}

TEST_F(ExecutorFixture, CallLaterMergingAndTiming) {
    executor.callLater(f(), 2, {"a"});
    executor.callLater(f(), 2, {"b"});
    frame();
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"f:\"a\""}));  // b was dropped: f already waited
    frame();
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    // With different delays the same function is kept twice, each call with its own argument; only
    // an equal delay merges them.
    executor.callLater(f(), 2, {"a"});
    executor.callLater(f(), 3, {"b"});
    frame();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"f:\"a\""}));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"f:\"a\"", "f:\"b\""}));

    log.clear();
    // A delay of 0 does not call at once: it runs in the next frame, just like a delay of 1, and
    // in the order added.
    executor.callLater(f(), 0, {0});
    executor.callLater(TaskFunction(this, [&](const TaskArguments&) { log.push_back("one"); }), 1);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"f:0", "one"}));
    frame();
    // Once nothing waits, the executor takes its own frame callback off again.
    EXPECT_EQ(executor.enterframeCallbackCount(), 0u);
}

TEST_F(ExecutorFixture, BudgetedTaskPass) {
    // 30 ms steps against an 8 ms budget: one step a frame.
    executor.addTask(std::make_shared<StepTask>(clock(), log, "slow", 3, 30));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"slow1"}));
    frame();
    frame();
    EXPECT_EQ(log.size(), 3u);

    // A task that fails in its second of four steps is dropped; the next starts in the same frame.
    log.clear();
    // All three steps together take 3 ms of the 8 ms budget, so time is not what ends the failed
    // task.
    executor.addTask(std::make_shared<StepTask>(clock(), log, "bad", 4, 1, 2));
    executor.addTask(std::make_shared<StepTask>(clock(), log, "next", 1, 1));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"bad1", "bad2", "next1"}));
    EXPECT_TRUE(scope.log->contains("task failed and is dropped: bad step failed"));
}

TEST_F(ExecutorFixture, SameTaskQueuedOnceWhileWaitingAgainWhileRunning) {
    auto task = std::make_shared<StepTask>(clock(), log, "t", 2, 30);
    executor.addTask(task);
    executor.addTask(task);
    EXPECT_EQ(executor.queuedTaskCount(), 1u);
    frame();  // now running
    // A running task has left the queue, so adding it again queues one more run.
    executor.addTask(task);
    EXPECT_EQ(executor.queuedTaskCount(), 1u);

    executor.addSimpleCommand("HttpRequestResponseHandler(http://x{\"skey\":\"secret\"})", f(), true, {1});
    // Uniqueness goes by the function, not by the name or arguments, so this one is dropped. The
    // task, the first command and the one not marked unique make 3.
    executor.addSimpleCommand("again", f(), true, {2});
    executor.addSimpleCommand("not unique", f(), false, {3});
    EXPECT_EQ(executor.queuedTaskCount(), 3u);
}

TEST_F(ExecutorFixture, FrameWalkWithRemovalsAdditionsAndFailures) {
    std::vector<std::string> calls;
    FrameCallback b, c, d;
    // The lambda captures the callbacks by reference, itself included, and runs only after b, c
    // and d have been assigned below.
    FrameCallback a(this, [&] {
        calls.push_back("a");
        executor.removeEnterframeCallback(a);
        executor.removeEnterframeCallback(b);
        executor.addEnterframeCallback(d);
    });
    b = FrameCallback(this, [&] { calls.push_back("b"); });
    c = FrameCallback(this, [&] {
        calls.push_back("c");
        throw std::runtime_error("swallowed");
    });
    d = FrameCallback(this, [&] { calls.push_back("d"); });
    executor.addEnterframeCallback(a);
    executor.addEnterframeCallback(b);
    executor.addEnterframeCallback(c);
    // Adding the same callback twice has no effect; c is called once a frame.
    executor.addEnterframeCallback(c);
    EXPECT_TRUE(executor.hasEnterframeCallback(c));
    frame();
    // Changes made by a take effect within the same frame: b is removed before its turn, and d is
    // added in time to be called. The exception from c does not keep d from running.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
    calls.clear();
    frame();
    // Having thrown does not unregister c, while a stays away after removing itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "d"}));
    executor.removeEnterframeCallbacksOf(this);
    EXPECT_EQ(executor.enterframeCallbackCount(), 0u);
}

// SIGTERM while a long task runs, with the client's handlers: the task pass gives way at once, the next
// frame quits with the normal code and runs no more of the task.
TEST_F(ExecutorFixture, AStopSignalEndsALongTaskPassAndTheNextFrameQuits) {
    // Tied to the scope so that the handlers are removed however the test ends, and the tests
    // after it are unaffected.
    struct Handlers {
        Handlers() { platform::StopSignals::install(); }
        ~Handlers() { platform::StopSignals::uninstall(); }
    } handlers;
    // Steps that take no time on the manual clock, so only the stop ends the pass: a signal at the third.
    struct Signalling : StepTask {
        using StepTask::StepTask;
        void execute() override {
            StepTask::execute();
            if (++steps == 3) {
                // The handler has run by the time raise returns, so the stop is already noted when
                // the executor decides whether to take another step.
                std::raise(SIGTERM);
            }
        }
        int steps = 0;
    };
    auto task = std::make_shared<Signalling>(clock(), log, "long", 1000000, 0);
    executor.addTask(task);
    frame();
    // A million steps at no cost would never use up the budget, so stopping at 3 shows that the
    // signal is checked between steps.
    EXPECT_EQ(task->steps, 3);
    EXPECT_EQ(platform::StopSignals::signal(), SIGTERM);
    EXPECT_TRUE(headless.app.stopRequested());
    frame();
    EXPECT_TRUE(headless.app.isQuitting());
    EXPECT_EQ(headless.app.exitCode(), 0);
    EXPECT_EQ(task->steps, 3);
}

}  // namespace
