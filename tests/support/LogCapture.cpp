/*
 * Swaps the platform's log sink for one that stores each line, and puts the old sink back on
 * destruction, so captures must end in the reverse order of their start.
 */
#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    previous_ =
        platform::Log::setSink([this](platform::LogLevel level, std::string_view tag, std::string_view msg) {
            lines.push_back({level, std::string(tag), std::string(msg)});
        });
}

LogCapture::~LogCapture() {
    platform::Log::setSink(std::move(previous_));
}

int LogCapture::count(platform::LogLevel level, const std::string& text) const {
    int n = 0;
    for (const Line& l : lines) {
        // Only the message is searched here, whereas `contains` also sees the tag. The default
        // empty text matches every message.
        if (l.level >= level && l.message.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool LogCapture::contains(const std::string& text) const {
    for (const Line& l : lines) {
        if (l.text().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const Line& l : lines) {
        all += l.text() + "\n";
    }
    return all;
}

}  // namespace testsupport
