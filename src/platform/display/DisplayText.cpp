#include "platform/display/DisplayText.h"

#include <atomic>

#include "platform/util/Utf8.h"

namespace platform {
namespace {

std::atomic<long> measuredRuns{0};
std::atomic<long> measuredCharacters{0};

}  // namespace

std::string DisplayText::fit(std::string_view utf8) {
    // A code point takes at most four bytes and a malformed byte becomes one character, so the head of four
    // bytes a character holds every character that is kept; the rest is never decoded.
    std::u32string chars = Utf8::decode(utf8.substr(0, 4 * MAX_CHARS));
    if (chars.size() > MAX_CHARS) {
        chars.resize(MAX_CHARS);
    }
    return Utf8::encode(chars);
}

DisplayText::Measured DisplayText::measured() {
    return {measuredRuns.load(std::memory_order_relaxed), measuredCharacters.load(std::memory_order_relaxed)};
}

void DisplayText::countMeasured(std::size_t characters) {
    measuredRuns.fetch_add(1, std::memory_order_relaxed);
    measuredCharacters.fetch_add(static_cast<long>(characters), std::memory_order_relaxed);
}

}  // namespace platform
