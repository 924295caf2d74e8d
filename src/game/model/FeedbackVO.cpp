/*
 * Builds feedback records from server rows and picks the status text to show for them. Times pass
 * through timeOf and secondsOf, which turn whatever can't be a readable date into none. The reply
 * time alone then decides whether a feedback counts as answered, whatever the reply text holds.
 */
#include "game/model/FeedbackVO.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/core/localization/Localization.h"
#include "framework/core/localization/LocalizationResource.h"

namespace game {
namespace {

// The limit is 8 times the largest int, 17179869176 seconds or about the year 2514, so a time
// given in milliseconds such as 1700000000000 is refused. It also keeps the cast in range, and
// fractions of a second are dropped.
std::optional<std::time_t> secondsOf(double seconds) {
    if (!std::isfinite(seconds) ||
        std::fabs(seconds) > static_cast<double>(std::numeric_limits<int>::max()) * 8) {
        return std::nullopt;  // no calendar date a player could read
    }
    return static_cast<std::time_t>(seconds);
}

// A time member: a non-zero number, or a non-empty text that reads wholly as a number ("0" the epoch).
std::optional<std::time_t> timeOf(const framework::Value& member, bool zeroTextIsNone) {
    if (member.isNumber()) {
        return member.asNumber() != 0 ? secondsOf(member.asNumber()) : std::nullopt;
    }
    if (!member.isText() || member.asText().empty()) {
        return std::nullopt;
    }
    const std::string& text = member.asText();
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number must fill the whole text, so "12abc" is refused; from_chars also takes no leading
    // blank or plus sign and ignores the locale.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (zeroTextIsNone && seconds == 0) {
        return std::nullopt;
    }
    return secondsOf(seconds);
}

std::string textOf(const framework::Value& member) {
    return member.isText() ? member.asText() : std::string();
}

}  // namespace

std::shared_ptr<FeedbackVO> FeedbackVO::fromRow(const framework::Value& row) {
    auto record = std::make_shared<FeedbackVO>();
    record->userFeedback = textOf(row["content"]);
    record->sendDate = timeOf(row["mtime"], false);
    record->adminReply = textOf(row["answer"]);
    // The flag differs between the two times: "0" as "mtime" is the epoch itself, while "0" as
    // "atime" leaves replyDate empty and hasReply false.
    record->replyDate = timeOf(row["atime"], true);
    return record;
}

std::string FeedbackVO::status() const {
    const auto statuses = framework::Localization::getArray("SETTING.FEEDBACK_MSG_STATUS");
    const std::size_t entry = hasReply() ? 1 : 0;
    // A missing or too short status array gives "" instead of reading past its end; an answered
    // feedback needs at least two entries.
    if (!statuses || statuses->size() <= entry) {
        return {};
    }
    return (*statuses)[entry].getText();
}

}  // namespace game
