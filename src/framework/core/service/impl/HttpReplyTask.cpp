/*
 * Runs a stored delivery at most once, and reports itself waiting only while the reply is both
 * unread and still wanted.
 */
#include "framework/core/service/impl/HttpReplyTask.h"

namespace framework {

HttpReplyTask::HttpReplyTask(std::string name, std::function<void()> deliver, std::function<bool()> wanted)
    : name_(std::move(name)), deliver_(std::move(deliver)), wanted_(std::move(wanted)) {}

bool HttpReplyTask::isWaiting() const {
    return !finished_ && !read_ && wanted_ && wanted_();
}

void HttpReplyTask::execute() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // Moved to a local and cleared, so whatever the functions capture is released once delivery
    // ends.
    auto deliver = std::move(deliver_);
    wanted_ = {};
    if (deliver) {
        deliver();
    }
}

}  // namespace framework
