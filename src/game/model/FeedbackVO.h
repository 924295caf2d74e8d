#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"

namespace game {

// One feedback of the player with the administrators' reply, from one row of the feedback list
// {"content", "mtime", "answer", "atime"}, or made on the spot for a feedback just sent.
struct FeedbackVO {
    // A row read member by member: texts only when non-empty, times (seconds since the epoch, a number or a
    // numeric text) only when non-zero as a number or non-empty as a text; "atime" "0" means no reply yet.
    static std::shared_ptr<FeedbackVO> fromRow(const framework::Value& row);

    std::string userFeedback;
    std::optional<std::time_t> sendDate;
    std::string adminReply;
    std::optional<std::time_t> replyDate;

    bool hasReply() const { return replyDate.has_value(); }
    // Entry 1 of "SETTING.FEEDBACK_MSG_STATUS" once answered, else entry 0.
    std::string status() const;
};

using FeedbackVOPtr = std::shared_ptr<FeedbackVO>;

}  // namespace game
