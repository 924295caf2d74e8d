#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    previous_ =
        platform::Log::setSink([this](platform::LogLevel, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
        });
}

LogCapture::~LogCapture() {
    platform::Log::setSink(std::move(previous_));
}

bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line + "\n";
    }
    return all;
}

}  // namespace testsupport
