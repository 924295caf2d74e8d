/*
 * Measures elapsed milliseconds by storing the clock's reading at the start and at the latest
 * record.
 */
#include "framework/util/StopWatch.h"

#include "framework/util/Logger.h"
#include "platform/app/SystemClock.h"

namespace framework {
namespace {

ILogger& logger() {
    static auto instance = Logger::getLogger<StopWatch>();
    return *instance;
}

const platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

}  // namespace

StopWatch::StopWatch(const platform::Clock* clock) : clock_(clock) {}

StopWatch::~StopWatch() = default;

double StopWatch::now() const {
    // The clock is chosen at each reading and a given one is not owned, so it must outlive its use
    // here.
    return (clock_ ? *clock_ : systemClock()).nowMs();
}

void StopWatch::startAndRecord() {
    started_ = true;
    // Both points get the same reading, so timeFromStart gives 0 until the next record.
    start_ = last_ = now();
}

double StopWatch::recordTimePast() {
    if (!started_) {
        logger().error("stop watch has not started");
        return 0;
    }
    last_ = now();
    return last_ - start_;
}

}  // namespace framework
